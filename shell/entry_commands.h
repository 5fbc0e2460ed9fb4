#pragma once

namespace fen {

class MainWindow;
class ReminderEntry;

// The commands that create or change entries through an editor or the contacts import. They
// come both from the menu bar and from the list's requests.
void NewBirthday(MainWindow& window);
void NewOccasion(MainWindow& window);
// Nothing happens without an entry.
void EditEntry(MainWindow& window, ReminderEntry* entry);
void ImportFromContacts(MainWindow& window);

}  // namespace fen
