#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The terminal companion's commands on the settings store. Each takes the arguments after the
// subcommand's name and returns the exit code: 0 done, 1 failed, 2 bad arguments.
namespace fen {

// list [--by-name]: one line per entry in the list's order, fields separated by TAB.
int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// export [FILE]: the application key as registry text, to FILE or standard output.
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// import FILE: registry text into the store, all of it or nothing ("-" reads standard input).
// An entry of the file never replaces another entry: it goes to a free key instead.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// restore FILE: the application key made equal to the file, after a backup of it.
int RunRestore(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fen
