/*
 * Two checks shared by the commands that use the settings store: whether the store can be read
 * before a command touches it, and a report of the entries from the last load that could not be
 * read whole. Both write to err after the error prefix.
 */
#include "cli/store_access.h"

#include <ostream>

#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "data/entry_store.h"
#include "platform/settings/settings_store.h"

namespace fen {

bool SettingsStoreReadable(std::ostream& err) {
    std::string detail;
    const platform::SettingsStatus status = platform::CheckSettingsStore(detail);
    // NotFound counts as readable, so a first run with no store yet goes on; every other status
    // prints the detail the check returned.
    if (status == platform::SettingsStatus::Ok || status == platform::SettingsStatus::NotFound) {
        return true;
    }
    err << ErrorPrefix << detail << '\n';
    return false;
}

void TellDamagedEntries(const EntryStore& store, std::ostream& err) {
    const std::string path = platform::SettingsStorePath();
    for (const EntryStore::DamagedEntry& damaged : store.Damaged()) {
        err << ErrorPrefix;
        // A damaged item with an empty key stands for the settings values rather than an entry, so
        // it gets its own message.
        if (damaged.Key.IsEmpty()) {
            err << TrFill(FEN_TR("Companion",
                                 "the settings in %1 could not be read completely; those not "
                                 "read keep their defaults, and nothing is written to them "
                                 "until a setting is changed"),
                          {path})
                << '\n';
            continue;
        }
        std::string entry = damaged.Key.ToUtf8();
        // The entry's name, when it has one, follows its key in parentheses.
        if (!damaged.Name.IsEmpty()) entry += " (" + damaged.Name.ToUtf8() + ")";
        err << TrFill(FEN_TR("Companion",
                             "entry %1 in %2 could not be read completely; nothing is "
                             "written to it until it is saved again or deleted"),
                      {entry, path})
            << '\n';
    }
}

}  // namespace fen
