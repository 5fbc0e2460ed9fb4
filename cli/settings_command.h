#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace fen {

// settings [NAME VALUE]: without arguments, the four display and reminder values with their
// defaults; with a name and a value, stores that one value (and raises "Modified", as every
// write of the program does). Names are compared without regard to case. Returns the exit
// code: 0 done, 1 the store could not be read or written, 2 a wrong name or value.
int RunSettings(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fen
