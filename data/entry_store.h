#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/wide_string.h"
#include "data/reminder_entry.h"
#include "platform/settings/settings_store.h"

namespace fen {

// The application key below the current-user root; one subkey per entry ("#1", "#2", ...).
inline constexpr std::u16string_view ApplicationKey = u"Software\\Quillfeather\\Marrowby";

// Owner of every entry and of the four settings; loads them from the settings store at start
// and writes each change through at once.
class EntryStore {
public:
    EntryStore() = default;
    ~EntryStore();
    EntryStore(const EntryStore&) = delete;
    EntryStore& operator=(const EntryStore&) = delete;

    int32_t Count() const { return static_cast<int32_t>(Entries.size()); }
    ReminderEntry* At(int32_t index) const;
    void Clear();

    // An empty key asks AllocateEntryKey for one. Nothing is written to the settings store; the
    // first save moves the entry to a free key when another program has taken this one.
    ReminderEntry* CreateBirthday(const WideString& key = {});
    ReminderEntry* CreateOccasion(const WideString& key = {});
    // Destroys the entry; it must be in the store.
    void RemoveEntry(ReminderEntry* entry);

    // Validate, then the duplicate test against the other entries of the same type.
    ValidationResult CheckEntry(const ReminderEntry* entry) const;
    // "#" and one more than the highest number among the stored subkeys.
    WideString AllocateEntryKey() const;
    // The same key when it lies above every stored key: nothing when the stored keys could not
    // all be read or their numbers reach the top of the range.
    std::optional<WideString> AllocateKeyAboveStored() const;

    // The four settings and every entry, sorted by priority. A store that cannot be read
    // leaves the defaults and no entries, and gives false.
    bool LoadAll();
    // What CatchUp found.
    struct CaughtUp {
        // The saved entries that are no longer stored; they stay in memory for the caller.
        std::vector<ReminderEntry*> Gone;
        // For each entry At(i): whether the store holds it exactly as a save of it now would
        // write it, "Modified" included, so that such a save would change nothing. Only while
        // nothing else changes the store (its transaction is held) does that stay true.
        std::vector<bool> StoredAsSaved;
    };
    // Brings memory up to what the settings store holds now, in one read: each saved entry
    // still stored takes its stored values (the object stays), and the entries other programs
    // stored since are appended. Entries never saved are left alone. Nothing, and nothing
    // changed, when the store cannot be read.
    std::optional<CaughtUp> CatchUp();
    // Reads the four settings into this store and hands every stored entry to visit, filled
    // exactly as LoadAll fills it, in the order LoadAll meets them before sorting. Nothing is
    // kept: the entry handed over is reused for the next one, so a long listing needs no
    // memory per entry; visit may move its contents out. False, as for LoadAll, when the
    // store could not be read whole; no application key is an empty store.
    // counted, when given, learns how many entries will come before the first one does.
    bool VisitStoredEntries(const std::function<void(ReminderEntry&)>& visit,
                            const std::function<void(size_t)>& counted = {});
    // What other programs changed since the settings store's change counter stood at since.
    struct StoredChanges {
        // The entries written since, each filled as LoadAll fills it, in the order written.
        std::vector<ReminderEntry> Written;
        // The keys of entries deleted since and not stored again.
        std::vector<WideString> Deleted;
        // More than `most` entries were written: Written stops there, and the caller reads the
        // store whole instead.
        bool TooMany = false;
        // The mark the changes belong to; when its key is not since's (the application key
        // was made anew) or its counter is below since's, nothing was read.
        platform::SettingsChangeMark Now;
    };
    // One read of the store; false when it could not be read.
    static bool ReadChangesSince(const platform::SettingsChangeMark& since, size_t most,
                                 StoredChanges& changes);
    // Takes an entry read from the store as one of its own: it is stored, so its next save is
    // an edit. Appended; the caller places its row.
    ReminderEntry* Adopt(ReminderEntry entry);
    // Where the change counter stood when LoadAll began to read: read before the entries, so
    // that a change made meanwhile is read again later rather than missed. The caller that
    // takes up later changes moves it on.
    platform::SettingsChangeMark LoadedMark;

    // New DaysToGo and AgeAtNext for today, then sorted by priority.
    void RecomputeAll();
    // Once its subkey is read, the entry is the stored one and its next save is an edit.
    void LoadEntry(ReminderEntry* entry);
    // Each returns whether the settings store took the whole change; a save or delete with
    // its "Modified" flag is one transaction, so a failure leaves the store as it was.
    bool SaveEntry(const ReminderEntry* entry);
    // SaveEntry for a caller that holds the settings store's transaction and knows that no
    // stored subkey has the entry's key (an import handing out keys above every stored one):
    // a first save then need not look for another program's subkey there.
    bool SaveEntryAtFreeKey(const ReminderEntry* entry);
    bool DeleteEntry(const ReminderEntry* entry);
    bool MarkModified();

    // The list's two strict orderings.
    static bool PriorityLess(const ReminderEntry* a, const ReminderEntry* b);
    static bool NameLess(const ReminderEntry* a, const ReminderEntry* b);

    int32_t CardReminderPeriod = 7;
    int32_t GiftReminderPeriod = 7;
    int32_t DisplayPeriod = 14;
    bool AlwaysDisplayNext = true;

private:
    ReminderEntry* Append(EntryType type, const WideString& key);
    bool Save(const ReminderEntry* entry, bool keyMayBeTaken);
    // LoadAll; asSaved, when given, takes CaughtUp::StoredAsSaved of the loaded entries.
    bool Load(std::vector<bool>* asSaved);
    // VisitStoredEntries; with judgeSaves each entry comes with whether a save of it as read
    // would change nothing (else false).
    bool VisitStored(const std::function<void(ReminderEntry&, bool)>& visit,
                     const std::function<void(size_t)>& counted, bool judgeSaves);
    // Gives the positions the entries had before, in their new order.
    std::vector<uint32_t> SortByPriority();

    std::vector<std::unique_ptr<ReminderEntry>> Entries;
    // Entries created here and never saved nor read from the settings store: another program
    // may have stored an entry under the same key since, which their first save must not
    // overwrite.
    std::unordered_set<const ReminderEntry*> Unsaved;
};

}  // namespace fen
