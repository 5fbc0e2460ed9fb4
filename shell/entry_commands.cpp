#include "shell/entry_commands.h"

namespace fen {

// The editors and the contacts import are joined to the window in the next step; until then
// the commands are accepted and do nothing.

void NewBirthday(MainWindow& /*window*/) {}

void NewOccasion(MainWindow& /*window*/) {}

void EditEntry(MainWindow& /*window*/, ReminderEntry* /*entry*/) {}

void ImportFromContacts(MainWindow& /*window*/) {}

}  // namespace fen
