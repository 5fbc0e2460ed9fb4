#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace fen {

// import-contacts [PATH]: the birthdays of a vCard file or folder (PATH, else
// $FENNIMORE_CONTACTS, else the remembered choice) into the store, then the count message the
// window shows. --anniversaries also imports the contacts' anniversaries as occasions and says
// how many. PATH becomes the remembered choice. args are those after the subcommand's
// name. Returns the exit code: 0 done (also when nothing was new), 1 no contacts source, an
// unreadable store, a contact the store did not take or a contacts file not read (each said on
// err), 2 bad arguments.
int RunImportContacts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fen
