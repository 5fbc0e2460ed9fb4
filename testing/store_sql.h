#pragma once

#include <cstdint>
#include <string>

namespace fen::platform {

// The first column of the first row of sql, run on the file at path through a read-only
// connection of its own, as another program would; -1 when there is no such row or it fails.
int64_t QueryStoreNumber(const std::string& path, const char* sql);

// Runs sql on the file at path through a connection of its own, as another program would
// write it; "" when it ran, else SQLite's message.
std::string RunStoreSql(const std::string& path, const std::string& sql);

}  // namespace fen::platform
