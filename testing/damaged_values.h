#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fen::platform {

// A key's packed values as another program might have broken them, each case named.
struct DamagedValues {
    const char* Name;
    std::string Packed;
};

// The damage cases made from good, the sound packed values of a key with at least two values:
// a length past the end, a name twice, names out of order, cut short, a type of more than 32
// bits, and a flipped bit inside a length that makes it run on.
std::vector<DamagedValues> DamageCases(std::string_view good);

// The packed values of the keys named name (any parent), read and written through a connection
// of the test's own, as another program would.
std::string ReadPackedValues(const std::string& path, const std::string& name);
void WritePackedValues(const std::string& path, const std::string& name, std::string_view packed);

}  // namespace fen::platform
