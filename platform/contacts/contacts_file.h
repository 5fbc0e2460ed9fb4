#pragma once

#include <cstdint>
#include <string>

namespace fen::platform {

// Contacts files larger than this are passed over: no address book comes near it, and reading
// a larger one would only hold the import up and fill the memory.
inline constexpr int64_t ContactsFileSizeLimit = int64_t{64} * 1024 * 1024;

// Reads one contacts file whole. Only a regular file is read (a link to one is followed): a
// named pipe, a device or a socket could block or never end. Never waits for a writer and never
// reads more than ContactsFileSizeLimit bytes. False with a reason for the user otherwise
// ("it is not a regular file", "it is larger than 64 MB", "permission denied").
bool ReadContactsFile(const std::string& path, std::string& bytes, std::string& reason);

}  // namespace fen::platform
