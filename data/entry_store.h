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

    // Validate, then the duplicate test against the other entries of the same type as the
    // settings store holds them now (other programs may have added some); against the entries
    // in memory when the store cannot be read.
    ValidationResult CheckEntry(const ReminderEntry* entry) const;
    // "#" and one more than the highest number among the stored subkeys.
    WideString AllocateEntryKey() const;
    // The same key when it lies above every stored key: nothing when the stored keys could not
    // all be read or their numbers reach the top of the range.
    std::optional<WideString> AllocateKeyAboveStored() const;

    // The four settings and every entry, sorted by priority. A store that cannot be read
    // leaves the defaults and no entries, and gives false. Damage stays with its key: an entry
    // whose values cannot all be read loads what can be (it is left out when not even its type
    // can), the others load as always, and Damaged() names it.
    bool LoadAll();
    // An entry whose stored values could not all be read at the last load: its key, and its
    // name as far as it could be read. An empty key is the application key itself, with the
    // four settings. Nothing is written into such a key until its entry is saved (which then
    // replaces every value of the key) or deleted.
    struct DamagedEntry {
        WideString Key;
        WideString Name;
    };
    const std::vector<DamagedEntry>& Damaged() const { return DamagedEntries; }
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
    // changed, when the entries cannot all be read whole (a damaged entry included): a
    // duplicate test against part of them would pass what it should catch. Damaged settings
    // leave the entries whole.
    std::optional<CaughtUp> CatchUp();
    // Reads the four settings into this store and hands every stored entry to visit, filled
    // exactly as LoadAll fills it, in the order LoadAll meets them before sorting. Nothing is
    // kept: the entry handed over is reused for the next one, so a long listing needs no
    // memory per entry; visit may move its contents out. False, as for LoadAll, when the
    // store could not be read; no application key is an empty store. Damaged entries are
    // handled as LoadAll handles them and named by Damaged().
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

    // What a save from an editor came to.
    enum class EditOutcome {
        Saved,
        // The store holds another entry of the same type and name; nothing was written.
        Duplicate,
        // Another program deleted the entry (or put one of another type at its key) while it
        // was open; nothing was written.
        Gone,
        Failed,
    };
    struct EditSave {
        EditOutcome Outcome = EditOutcome::Failed;
        // Another program changed a detail the user changed too; the user's value was kept.
        bool ChangedElsewhere = false;
    };
    // The first save of a new entry, with the duplicate test made inside the write.
    EditSave SaveNewEntry(ReminderEntry* entry);
    // The save of an edit as one change of what the user changed: entry holds the user's
    // values, opened the entry as the editor opened on it. Inside the write the stored entry is
    // read again; the details the user left alone take its values, the user's changes go over
    // it. On Saved the entry holds what was stored; otherwise it is left as it was.
    EditSave SaveEditedEntry(ReminderEntry* entry, const ReminderEntry& opened);
    // An entry another program deleted, kept as a new one under a free key.
    EditSave SaveAgainAtFreeKey(ReminderEntry* entry);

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
    // One read of the store for an editor's save: whether another stored entry has the entry's
    // type and name, and the entry stored at its key. Nothing when the store cannot be read.
    struct StoredView {
        bool Duplicate = false;
        std::unique_ptr<ReminderEntry> AtKey;
    };
    std::optional<StoredView> ReadStoredView(const ReminderEntry& entry) const;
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
    std::vector<DamagedEntry> DamagedEntries;
    // Whether the key holds damaged values: a save then replaces them all.
    bool IsDamaged(const WideString& key) const;
    void ForgetDamage(const WideString& key);
};

}  // namespace fen
