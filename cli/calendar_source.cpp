#include "cli/calendar_source.h"

#include <ostream>
#include <unordered_map>

#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "cli/store_access.h"
#include "data/reminder_entry.h"
#include "platform/settings/subkey_identities.h"

namespace fen {
namespace {

// Each entry's UID: the identity the store keeps for its key, so that a calendar recognises the
// entry in a later export and never takes another entry, or another store's, for it.
bool CalendarUids(const std::vector<const ReminderEntry*>& entries, std::vector<std::string>& uids,
                  std::ostream& err) {
    std::vector<platform::SubkeyIdentity> identities;
    std::string error;
    if (platform::SubkeyIdentities(ApplicationKey, identities, error) !=
        platform::SettingsStatus::Ok) {
        err << ErrorPrefix << error << '\n';
        return false;
    }
    // Key names compare without regard to ASCII case, as the store compares them.
    std::unordered_map<std::string, std::string> byKey;
    for (auto& [name, identity] : identities)
        byKey.emplace(WideString::FromUtf8(name).ToLower().ToUtf8(), std::move(identity));
    for (const ReminderEntry* entry : entries) {
        const std::string key = entry->EntryKey.ToUtf8();
        const auto found = byKey.find(entry->EntryKey.ToLower().ToUtf8());
        if (found == byKey.end()) {
            // Another program removed the entry after it was loaded.
            err << ErrorPrefix
                << TrFill(FEN_TR("Companion", "the entry %1 changed during the export; try again"),
                          {key})
                << '\n';
            return false;
        }
        uids.push_back(found->second);
    }
    return true;
}

}  // namespace

UpcomingSettings CalendarSource::Settings() const {
    return {Store.DisplayPeriod, Store.CardReminderPeriod, Store.GiftReminderPeriod,
            Store.AlwaysDisplayNext};
}

bool LoadCalendarSource(CalendarSource& source, std::ostream& err) {
    if (!SettingsStoreReadable(err)) return false;
    source.Store.LoadAll();
    TellDamagedEntries(source.Store, err);
    for (int32_t i = 0; i < source.Store.Count(); ++i)
        source.Entries.push_back(source.Store.At(i));
    return CalendarUids(source.Entries, source.Uids, err);
}

}  // namespace fen
