#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The companion's commands that add, change and delete one entry. They run the window's
// rules: the editors' checks and messages, the store's duplicate test and key allocation, and
// one write transaction per change with "Modified" set. Each takes the arguments after the
// subcommand's name and returns the exit code: 0 done, 1 failed or refused by a rule of the
// store, 2 bad arguments.
namespace fen {

// add birthday FIRST [LAST] DATE [--card] [--gift]
// add occasion DESCRIPTION DATE [--task TEXT] [--task-days 3|7|10|14]
int RunAdd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// edit KEY-OR-NAME [--first TEXT] [--last TEXT] [--description TEXT] [--date DATE]
//      [--card|--no-card] [--gift|--no-gift] [--task TEXT|--no-task] [--task-days DAYS]
// Changes only the fields given; the others keep what the store holds when the change is made.
int RunEdit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// delete KEY-OR-NAME [--yes]: asks on a terminal first unless --yes is given.
int RunDelete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fen
