#pragma once

#include <iosfwd>

namespace fen {

// Whether the settings store can be read; when it cannot, says why on err, naming the file. A
// store that does not exist yet counts as readable and empty.
bool SettingsStoreReadable(std::ostream& err);

class EntryStore;

// Says on err, a line each, which entries of the last load could not be read whole.
void TellDamagedEntries(const EntryStore& store, std::ostream& err);

}  // namespace fen
