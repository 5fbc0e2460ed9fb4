#include "data/contacts_import.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "platform/contacts/contacts_service.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_transaction.h"

namespace fen {

namespace {

// Years outside this range are passed over; years after 2099 import as unknown.
constexpr int32_t FirstImportedYear = 1900;
constexpr int32_t LastImportedYear = 2999;

// An anniversary's occasion has no task; its period is the one a new occasion starts with.
constexpr int32_t AnniversaryTaskPeriod = 7;

std::u16string EntryPath(const WideString& key) {
    std::u16string path(ApplicationKey);
    path += u'\\';
    path += key.View();
    return path;
}

// Whether the entry's subkey holds the mark of an occasion the import made.
bool HoldsAnniversaryMark(const WideString& key) {
    platform::SettingsKey handle = 0;
    if (platform::OpenSettingsKey(platform::SettingsCurrentUser, EntryPath(key), handle) !=
        platform::SettingsStatus::Ok) {
        return false;
    }
    int32_t mark = 0;
    uint32_t size = sizeof(mark);
    uint32_t type = 0;
    const platform::SettingsStatus status =
        platform::ReadSettingsValue(handle, ContactAnniversaryValue, &mark, size, &type);
    platform::CloseSettingsKey(handle);
    return status == platform::SettingsStatus::Ok && type == platform::SettingsTypeNumber &&
           size == sizeof(mark) && mark == 1;
}

bool WriteAnniversaryMark(platform::SettingsKey application, const WideString& key) {
    platform::SettingsKey handle = 0;
    if (platform::CreateSettingsKey(application, key.View(), platform::SettingsAccessAll, handle) !=
        platform::SettingsStatus::Ok) {
        return false;
    }
    const int32_t mark = 1;
    const platform::SettingsStatus status = platform::WriteSettingsValue(
        handle, ContactAnniversaryValue, platform::SettingsTypeNumber, &mark, sizeof(mark));
    platform::CloseSettingsKey(handle);
    return status == platform::SettingsStatus::Ok;
}

bool IsStoredKey(const WideString& key) {
    platform::SettingsKey handle = 0;
    const platform::SettingsStatus status =
        platform::OpenSettingsKey(platform::SettingsCurrentUser, EntryPath(key), handle);
    if (status == platform::SettingsStatus::Ok) platform::CloseSettingsKey(handle);
    return status != platform::SettingsStatus::NotFound;
}

std::optional<int64_t> KeyNumber(const WideString& key) {
    if (key.Length() < 2 || key.At(0) != u'#') return std::nullopt;
    int64_t value = 0;
    for (int32_t i = 1; i < key.Length(); ++i) {
        const char16_t unit = key.At(i);
        if (unit < u'0' || unit > u'9' || value > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        value = value * 10 + (unit - u'0');
    }
    return value;
}

// The keys AllocateEntryKey would give, without enumerating every stored subkey per contact.
// The store's answer is taken once and kept while it stays free; each saved entry makes its
// successor the next key. A key that turns out to be stored already (another process at work)
// or a number at the top of the range goes back to the store's own allocation. While the
// import holds the store's transaction no other program can store a key, so once a key lies
// above every stored one, its successors are free without asking the store each time.
class KeySequence {
public:
    explicit KeySequence(const EntryStore& store) : Store(store) {}

    WideString Next(bool storeHeld) {
        if (!storeHeld) AboveStored = false;
        if (Following > 0) {
            WideString key = WideString(u"#") + WideString::FromNumber(Following);
            if (AboveStored || !IsStoredKey(key)) return key;
        }
        if (storeHeld) {
            if (std::optional<WideString> key = Store.AllocateKeyAboveStored()) {
                Following = KeyNumber(*key).value_or(0);
                AboveStored = true;
                return std::move(*key);
            }
        }
        AboveStored = false;
        WideString key = Store.AllocateEntryKey();
        Following = KeyNumber(key).value_or(0);
        return key;
    }

    // Whether the key Next gave last is known to be free in the store.
    bool KnownFree() const { return AboveStored; }

    void Saved(const WideString& key) {
        const int64_t number = KeyNumber(key).value_or(0);
        Following = number > 0 && number < std::numeric_limits<int32_t>::max() ? number + 1 : 0;
        if (Following == 0) AboveStored = false;
    }

private:
    const EntryStore& Store;
    int64_t Following = 0;  // 0: ask the store
    bool AboveStored = false;
};

// Birthdays by display name. CheckEntry compares a new birthday with every other entry; with
// this index each contact costs one look-up, and the answer is the same: Validate first, then
// Duplicate when another birthday has the same display name (exact units). Entries left out are
// those another program has deleted: they no longer hold their name. The index keeps no text:
// it holds each name's hash and compares names where the entries hold them, and entries of one
// name are met in the order they were added.
class BirthdayIndex {
public:
    // more: how many entries may be added after the store's, so that the index is sized once.
    // storedAsSaved: EntryStore::CaughtUp's, kept with each entry.
    void Build(const EntryStore& store, const std::vector<ReminderEntry*>& leftOut,
               const std::vector<bool>& storedAsSaved, size_t more) {
        const std::unordered_set<const ReminderEntry*> skip(leftOut.begin(), leftOut.end());
        const size_t expected = static_cast<size_t>(store.Count()) + more;
        Nodes.clear();
        Nodes.reserve(expected);
        Heads.assign(std::bit_ceil(std::max<size_t>(expected, MinimumBuckets)), None);
        for (int32_t i = 0; i < store.Count(); ++i) {
            const auto at = static_cast<size_t>(i);
            if (skip.count(store.At(i)) == 0)
                Add(store.At(i), at < storedAsSaved.size() && storedAsSaved[at]);
        }
    }

    void Add(ReminderEntry* entry, bool storedAsSaved = false) {
        if (entry->Type != EntryType::Birthday) return;
        if (Nodes.size() >= Heads.size()) Grow();
        Nodes.push_back({entry, Hash(*entry), None, storedAsSaved});
        Link(static_cast<int32_t>(Nodes.size() - 1));
    }

    ValidationResult Check(const ReminderEntry& entry) const {
        const ValidationResult result = entry.Validate();
        if (result != ValidationResult::Ok) return result;
        bool other = false;
        ForEachNamed(entry, [&entry, &other](const ReminderEntry* named, bool) {
            other = other || named != &entry;
        });
        return other ? ValidationResult::Duplicate : ValidationResult::Ok;
    }

    // Calls visit(e, storedAsSaved) for every indexed birthday e named like entry, in the order
    // they were added.
    template <typename Visit>
    void ForEachNamed(const ReminderEntry& entry, Visit visit) const {
        if (Heads.empty()) return;
        const std::u16string_view name = DisplayName(entry, Scratch);
        const size_t hash = std::hash<std::u16string_view>()(name);
        for (int32_t i = Heads[hash & (Heads.size() - 1)]; i != None; i = Nodes[i].Next) {
            if (Nodes[i].Hash == hash && Nodes[i].Entry->HasDisplayName(name))
                visit(Nodes[i].Entry, Nodes[i].StoredAsSaved);
        }
    }

private:
    static constexpr int32_t None = -1;
    static constexpr size_t MinimumBuckets = 1024;

    struct Node {
        ReminderEntry* Entry;
        size_t Hash;
        int32_t Next;  // the next node of the same bucket, added later
        // The store held the entry as a save of it writes it when the import began.
        bool StoredAsSaved;
    };

    // The display name's units: a view of the entry's own text when one name is empty, else
    // put together in scratch.
    static std::u16string_view DisplayName(const ReminderEntry& entry, std::u16string& scratch) {
        if (entry.FirstName.IsEmpty()) return entry.LastName.View();
        if (entry.LastName.IsEmpty()) return entry.FirstName.View();
        scratch.assign(entry.FirstName.View());
        scratch += u' ';
        scratch += entry.LastName.View();
        return scratch;
    }

    size_t Hash(const ReminderEntry& entry) const {
        return std::hash<std::u16string_view>()(DisplayName(entry, Scratch));
    }

    // Appends the node at the end of its bucket's chain, so a chain keeps the order of adding.
    void Link(int32_t index) {
        int32_t* slot = &Heads[Nodes[index].Hash & (Heads.size() - 1)];
        while (*slot != None)
            slot = &Nodes[*slot].Next;
        *slot = index;
    }

    void Grow() {
        Heads.assign(std::max<size_t>(Heads.size() * 2, MinimumBuckets), None);
        for (Node& node : Nodes)
            node.Next = None;
        for (size_t i = 0; i < Nodes.size(); ++i)
            Link(static_cast<int32_t>(i));
    }

    std::vector<Node> Nodes;
    std::vector<int32_t> Heads;  // the first node of each bucket; a power of two of them
    mutable std::u16string Scratch;
};

// Occasions by description, for the anniversaries: few enough that each keeps its own copy
// of the text. Entries another program has deleted are left out.
class OccasionIndex {
public:
    void Build(const EntryStore& store, const std::vector<ReminderEntry*>& leftOut,
               const std::vector<bool>& storedAsSaved) {
        const std::unordered_set<const ReminderEntry*> skip(leftOut.begin(), leftOut.end());
        Named.clear();
        for (int32_t i = 0; i < store.Count(); ++i) {
            const auto at = static_cast<size_t>(i);
            if (skip.count(store.At(i)) == 0)
                Add(store.At(i), at < storedAsSaved.size() && storedAsSaved[at]);
        }
    }

    void Add(ReminderEntry* entry, bool storedAsSaved = false) {
        if (entry->Type != EntryType::Occasion) return;
        Named.emplace(std::u16string(entry->Description.View()), Held{entry, storedAsSaved});
    }

    // Calls visit(e, storedAsSaved) for every occasion e with this description (exact units).
    template <typename Visit>
    void ForEachNamed(const WideString& description, Visit visit) const {
        const auto [first, last] = Named.equal_range(std::u16string(description.View()));
        for (auto it = first; it != last; ++it)
            visit(it->second.Entry, it->second.StoredAsSaved);
    }

private:
    struct Held {
        ReminderEntry* Entry;
        bool StoredAsSaved;
    };
    std::unordered_multimap<std::u16string, Held> Named;
};

struct ContactNames {
    WideString FirstName;
    WideString LastName;
};

// Both names of a contact, or nothing when either read fails.
std::optional<ContactNames> ReadNames(const platform::ContactItem* item) {
    const std::optional<std::u16string> firstName = platform::GetContactFirstName(item);
    const std::optional<std::u16string> lastName = platform::GetContactLastName(item);
    if (!firstName || !lastName) return std::nullopt;
    return ContactNames{WideString(*firstName), WideString(*lastName)};
}

// A date as the contacts hand it out, or nothing when the read or the conversion fails.
std::optional<platform::CalendarDate> ConvertedDate(std::optional<platform::ContactDate> date) {
    if (!date) return std::nullopt;
    return platform::ConvertContactDate(*date);
}

// Whether a contact's date lies in the years an import takes; why not when it does not.
std::optional<SkippedCardReason> OutOfRange(const platform::CalendarDate& date,
                                            SkippedCardReason missing, SkippedCardReason unreadable,
                                            SkippedCardReason outOfRange) {
    if (date.Year >= FirstImportedYear && date.Year <= LastImportedYear) return std::nullopt;
    if (date.Year == platform::NoContactBirthday.Year) return missing;
    if (date.Year == platform::UnreadableContactBirthday.Year) return unreadable;
    return outOfRange;
}

// What a refresh of an existing birthday can change: its date and what follows from it, and
// the key a first save of an entry never saved may move it to. Kept to put them back.
class RefreshedFields {
public:
    explicit RefreshedFields(ReminderEntry* entry)
        : Entry(entry),
          Key(entry->EntryKey),
          Day(entry->DOBDay),
          Month(entry->DOBMonth),
          Year(entry->DOBYear),
          DaysToGo(entry->DaysToGo),
          AgeAtNext(entry->AgeAtNext) {}

    bool Unchanged() const {
        return Entry->EntryKey == Key && Entry->DOBDay == Day && Entry->DOBMonth == Month &&
               Entry->DOBYear == Year && Entry->DaysToGo == DaysToGo &&
               Entry->AgeAtNext == AgeAtNext;
    }

    void Restore() const {
        Entry->EntryKey = Key;
        Entry->DOBDay = Day;
        Entry->DOBMonth = Month;
        Entry->DOBYear = Year;
        Entry->DaysToGo = DaysToGo;
        Entry->AgeAtNext = AgeAtNext;
    }

private:
    ReminderEntry* Entry;
    WideString Key;
    int32_t Day;
    int32_t Month;
    int32_t Year;
    int32_t DaysToGo;
    int32_t AgeAtNext;
};

// One pass over the contacts. Batched, the pass is one settings-store transaction, taken before
// the first contact: saving entry by entry would commit (and wait for the disk) once per
// contact, and while it is held no other program can change the store under the import, so the
// duplicate test and the keys stay right to the end. Taking it is the one wait for a busy store.
// When the commit fails nothing was stored, so the entries in memory are put back as they were
// and Finish reports it; the caller then saves one by one. After the first change the store
// refuses, no more are tried: each would wait and fail the same way. The rest are counted.
class ImportRun {
public:
    ImportRun(EntryStore& store, bool batched, bool nameSkipped, bool anniversaries)
        : Store(store),
          Keys(store),
          Batched(batched),
          NameSkipped(nameSkipped),
          WithAnniversaries(anniversaries) {}
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    void Begin(int32_t contacts) {
        if (Batched && contacts > 0) {
            Batch.emplace(platform::SettingsCurrentUser, ApplicationKey);
            if (Batch->Begun() != platform::SettingsStatus::Ok) {
                Stop(Batch->Begun());
                Batch.reset();
            }
        }
        EntryStore::CaughtUp caught;
        if (!Stopped) {
            std::optional<EntryStore::CaughtUp> read = Store.CatchUp();
            // The duplicate test is never run against part of the store: it would store a
            // second entry for a contact whose entry could not be read.
            if (read) {
                caught = std::move(*read);
            } else {
                Stop(platform::SettingsStatus::Damaged);
            }
        }
        // Without the transaction another program may change what was read at any time.
        if (!Batch) caught.StoredAsSaved.clear();
        Index.Build(Store, caught.Gone, caught.StoredAsSaved,
                    static_cast<size_t>(std::max(contacts, 0)));
        if (WithAnniversaries) Occasions.Build(Store, caught.Gone, caught.StoredAsSaved);
    }

    void Contact(const platform::ContactItem* item) {
        const std::optional<ContactNames> names = ReadNames(item);
        if (!names) return;
        const std::optional<platform::CalendarDate> birthday =
            ConvertedDate(platform::GetContactBirthday(item));
        std::optional<platform::CalendarDate> anniversary;
        if (WithAnniversaries) anniversary = ConvertedDate(platform::GetContactAnniversary(item));
        const bool dated = anniversary && anniversary->Year != platform::NoContactBirthday.Year;
        if (birthday) Birthday(*names, *birthday, dated);
        if (anniversary) Anniversary(*names, *anniversary);
    }

    // dated: the contact gave an anniversary, so it was not passed over for want of a birthday.
    void Birthday(const ContactNames& contact, const platform::CalendarDate& date, bool dated) {
        if (const std::optional<SkippedCardReason> reason =
                OutOfRange(date, SkippedCardReason::NoBirthday, SkippedCardReason::DateUnreadable,
                           SkippedCardReason::YearOutOfRange)) {
            if (*reason != SkippedCardReason::NoBirthday || !dated) Skip(contact, *reason);
            return;
        }

        // Checked before it becomes an entry of the store: in a repeated import nearly every
        // contact is a duplicate, and taking each out of the store again would search every
        // entry. A duplicate needs no key either, so the keys handed out stay the same.
        ReminderEntry candidate(EntryType::Birthday, {});
        candidate.SetBirthday(contact.FirstName, contact.LastName, date.Day, date.Month, date.Year,
                              false, false);
        const ValidationResult result = Index.Check(candidate);
        if (result == ValidationResult::Duplicate) RefreshDuplicates(candidate);
        if (result != ValidationResult::Ok) return;
        ReminderEntry* entry = Store.CreateBirthday(Keys.Next(Batch.has_value()));
        candidate.EntryKey = entry->EntryKey;
        *entry = std::move(candidate);
        // An entry the settings store did not take is not kept: its key would be handed out
        // again, and two entries would then share one subkey.
        if (!Save(entry, Keys.KnownFree())) {
            Store.RemoveEntry(entry);
            ++Unsaved;
            return;
        }
        Keys.Saved(entry->EntryKey);
        Index.Add(entry);
        Created.push_back(entry);
    }

    // The number of new entries that are stored; none when the batch's commit failed.
    std::optional<int32_t> Finish() {
        if (!Batch) return static_cast<int32_t>(Created.size());
        const platform::SettingsStatus committed = Batch->Commit();
        Batch.reset();
        if (committed == platform::SettingsStatus::Ok) return static_cast<int32_t>(Created.size());
        for (ReminderEntry* entry : Created)
            Store.RemoveEntry(entry);
        for (ReminderEntry* entry : CreatedOccasions)
            Store.RemoveEntry(entry);
        for (auto it = Refreshed.rbegin(); it != Refreshed.rend(); ++it)
            it->Restore();
        Created.clear();
        CreatedOccasions.clear();
        MadeHere.clear();
        Refreshed.clear();
        RefreshedEntries = 0;
        Refusal = committed;
        return std::nullopt;
    }

    // Changes the settings store refused or that were not tried after a refusal; a failed
    // commit is reported by Finish.
    int32_t NotSaved() const { return Unsaved; }
    platform::SettingsStatus FirstRefusal() const { return Refusal; }
    const std::array<int32_t, SkippedCardReasons>& SkippedCounts() const { return Skipped; }
    std::vector<SkippedCard>& SkippedNames() { return SkippedList; }
    // Existing entries that took a contact's date and are stored; none after a failed commit.
    int32_t RefreshedCount() const { return RefreshedEntries; }
    // New anniversary occasions that are stored; none after a failed commit.
    int32_t AnniversaryCount() const { return static_cast<int32_t>(CreatedOccasions.size()); }

private:
    // The anniversary becomes an occasion named after the contact. An occasion the import made
    // under that name takes the date instead; one the user made keeps its own.
    void Anniversary(const ContactNames& contact, const platform::CalendarDate& date) {
        if (const std::optional<SkippedCardReason> reason = OutOfRange(
                date, SkippedCardReason::NoBirthday, SkippedCardReason::AnniversaryUnreadable,
                SkippedCardReason::AnniversaryYearOutOfRange)) {
            if (*reason != SkippedCardReason::NoBirthday) Skip(contact, *reason);
            return;
        }
        ReminderEntry named(EntryType::Birthday, {});
        named.FirstName = contact.FirstName;
        named.LastName = contact.LastName;
        ReminderEntry candidate(EntryType::Occasion, {});
        // SetOccasion trims the name and cuts it to MaxTextLength, as every description is.
        candidate.SetOccasion(named.DisplayName(), date.Day, date.Month, date.Year, false,
                              AnniversaryTaskPeriod, {});
        if (candidate.Validate() != ValidationResult::Ok) return;

        bool ours = false;
        bool own = false;
        Occasions.ForEachNamed(
            candidate.Description,
            [this, &candidate, &ours, &own](ReminderEntry* existing, bool storedAsSaved) {
                if (!MadeByImport(existing)) {
                    own = true;
                    return;
                }
                ours = true;
                RefreshDate(existing, candidate, storedAsSaved);
            });
        if (ours) return;
        if (own) {
            Skip(contact, SkippedCardReason::AnniversaryNamedLikeOwn);
            return;
        }
        ReminderEntry* entry = Store.CreateOccasion(Keys.Next(Batch.has_value()));
        candidate.EntryKey = entry->EntryKey;
        *entry = std::move(candidate);
        if (!SaveMarked(entry, Keys.KnownFree())) {
            Store.RemoveEntry(entry);
            ++Unsaved;
            return;
        }
        Keys.Saved(entry->EntryKey);
        Occasions.Add(entry);
        CreatedOccasions.push_back(entry);
        MadeHere.insert(entry);
    }

    bool MadeByImport(const ReminderEntry* occasion) const {
        return MadeHere.count(occasion) != 0 || HoldsAnniversaryMark(occasion->EntryKey);
    }

    // A new occasion and the mark that the import made it are one change of the settings store.
    bool SaveMarked(const ReminderEntry* entry, bool keyKnownFree) {
        if (Stopped) return false;
        platform::SettingsTransaction write(platform::SettingsCurrentUser, ApplicationKey);
        if (write.Begun() != platform::SettingsStatus::Ok) {
            Stop(write.Begun());
            return false;
        }
        // The save may move a new entry to another key; the mark goes where the entry went.
        if (!Save(entry, keyKnownFree)) return false;
        if (!WriteAnniversaryMark(write.Key(), entry->EntryKey)) {
            Stop(platform::SettingsStatus::Failed);
            return false;
        }
        const platform::SettingsStatus committed = write.Commit();
        if (committed == platform::SettingsStatus::Ok) return true;
        Stop(committed);
        return false;
    }

    void Skip(const ContactNames& contact, SkippedCardReason reason) {
        ++Skipped[static_cast<size_t>(reason)];
        if (!NameSkipped) return;
        ReminderEntry named(EntryType::Birthday, {});
        named.FirstName = contact.FirstName;
        named.LastName = contact.LastName;
        SkippedList.push_back({named.DisplayName(), reason});
    }

    void Stop(platform::SettingsStatus why) {
        Stopped = true;
        if (Refusal == platform::SettingsStatus::Ok) Refusal = why;
    }

    bool Save(const ReminderEntry* entry, bool keyKnownFree = false) {
        if (Stopped) return false;
        if (keyKnownFree ? Store.SaveEntryAtFreeKey(entry) : Store.SaveEntry(entry)) return true;
        // A save gives no reason; inside the batch the commit will give one.
        Stop(platform::SettingsStatus::Failed);
        return false;
    }

    // The existing birthdays named like the contact take its date.
    void RefreshDuplicates(const ReminderEntry& contact) {
        // Saving changes no name, so the index stays as it is while it is walked.
        Index.ForEachNamed(contact, [this, &contact](ReminderEntry* existing, bool storedAsSaved) {
            if (existing != &contact) RefreshDate(existing, contact, storedAsSaved);
        });
    }

    // The existing entry takes the contact's date. One whose save fails gets its old date back,
    // so that the list never shows a date the settings store does not hold.
    void RefreshDate(ReminderEntry* existing, const ReminderEntry& contact, bool storedAsSaved) {
        const RefreshedFields before(existing);
        existing->DOBDay = contact.DOBDay;
        existing->DOBMonth = contact.DOBMonth;
        existing->DOBYear = contact.DOBYear;
        UpdateNextOccurrence(*existing);
        // The store holds this entry as its save would write it, and no other program can
        // change it while the transaction is held: a save of the same values would change
        // nothing. A repeated import of a large address book then writes nothing at all.
        if (storedAsSaved && Batch && !Stopped && before.Unchanged()) {
            ++RefreshedEntries;
            return;
        }
        if (!Save(existing)) {
            before.Restore();
            ++Unsaved;
            return;
        }
        ++RefreshedEntries;
        // A refresh that changed nothing needs nothing put back: a repeated import of a
        // large address book keeps no copy per contact.
        if (!before.Unchanged()) Refreshed.push_back(before);
    }

    EntryStore& Store;
    KeySequence Keys;
    BirthdayIndex Index;
    bool Batched = false;
    // Left without Finish, the batch rolls back.
    std::optional<platform::SettingsTransaction> Batch;
    bool Stopped = false;
    platform::SettingsStatus Refusal = platform::SettingsStatus::Ok;
    std::vector<ReminderEntry*> Created;
    OccasionIndex Occasions;
    std::vector<ReminderEntry*> CreatedOccasions;
    std::unordered_set<const ReminderEntry*> MadeHere;
    std::vector<RefreshedFields> Refreshed;
    int32_t RefreshedEntries = 0;
    int32_t Unsaved = 0;
    bool NameSkipped = false;
    bool WithAnniversaries = false;
    std::array<int32_t, SkippedCardReasons> Skipped{};
    std::vector<SkippedCard> SkippedList;
};

struct PassResult {
    std::optional<int32_t> Saved;
    int32_t Unsaved = 0;
    int32_t Refreshed = 0;
    int32_t Anniversaries = 0;
    platform::SettingsStatus Refusal = platform::SettingsStatus::Ok;
    std::array<int32_t, SkippedCardReasons> Skipped{};
    std::vector<SkippedCard> SkippedNames;
};

PassResult ImportPass(EntryStore& store, const platform::ContactItems* items, int32_t total,
                      bool batched, bool nameSkipped, bool anniversaries) {
    ImportRun run(store, batched, nameSkipped, anniversaries);
    run.Begin(total);
    for (int32_t i = 1; i <= total; ++i) {
        platform::ContactItem* item = platform::GetContactItem(items, i);
        if (item) run.Contact(item);
        platform::ReleaseContactItem(item);
    }
    PassResult result;
    result.Saved = run.Finish();
    result.Unsaved = run.NotSaved();
    result.Refreshed = run.RefreshedCount();
    result.Anniversaries = run.AnniversaryCount();
    result.Refusal = run.FirstRefusal();
    result.Skipped = run.SkippedCounts();
    result.SkippedNames = std::move(run.SkippedNames());
    return result;
}

}  // namespace

int32_t ImportContacts(EntryStore& store, ContactsImportReport* report, bool nameSkipped,
                       bool anniversaries) {
    ContactsImportReport ignored;
    ContactsImportReport& out = report ? *report : ignored;
    out = {};
    platform::ContactsSession* session = platform::ContactsLogOn();
    if (!session) return 0;
    platform::ContactsFolder* folder = platform::GetContactsFolder(session);
    platform::ContactItems* items = platform::GetContactItems(folder);
    const std::optional<int32_t> total = platform::GetContactCount(items);
    out.SkippedFiles = platform::GetSkippedContactsFiles(items);

    int32_t count = 0;
    if (total) {
        PassResult pass = ImportPass(store, items, *total, true, nameSkipped, anniversaries);
        if (!pass.Saved) {
            const platform::SettingsStatus commit = pass.Refusal;
            pass = ImportPass(store, items, *total, false, nameSkipped, anniversaries);
            // The commit's answer says more than the single saves can.
            if (pass.Unsaved > 0) pass.Refusal = commit;
        }
        count = pass.Saved.value_or(0);
        out.Unsaved = pass.Unsaved;
        out.Refreshed = pass.Refreshed;
        out.Anniversaries = pass.Anniversaries;
        out.Refusal = pass.Unsaved > 0 ? pass.Refusal : platform::SettingsStatus::Ok;
        out.SkippedCards = pass.Skipped;
        out.SkippedCardNames = std::move(pass.SkippedNames);
    }

    platform::ReleaseContactItems(items);
    platform::ReleaseContactsFolder(folder);
    platform::ContactsLogOff(session);
    return count;
}

WideString ImportedContactsMessage(int32_t count) {
    if (count == 0) return WideString(u"No contacts have been imported");
    if (count == 1) return WideString(u"1 contact has been imported");
    return WideString::FromNumber(count) + WideString(u" contacts have been imported");
}

WideString ImportedAnniversariesMessage(int32_t count) {
    if (count == 0) return WideString(u"No anniversaries have been imported");
    if (count == 1) return WideString(u"1 anniversary has been imported");
    return WideString::FromNumber(count) + WideString(u" anniversaries have been imported");
}

WideString UnsavedContactsMessage(int32_t unsaved, int32_t saved) {
    assert(unsaved > 0 && "only a refused change is worth a warning");
    const WideString reason(u" because the settings store could not be changed.");
    if (saved == 0) {
        return WideString(u"No contact could be saved") + reason +
               WideString(u" Nothing has been imported.");
    }
    if (unsaved == 1) {
        return WideString(u"1 contact could not be saved") + reason +
               WideString(u" It has not been imported.");
    }
    return WideString::FromNumber(unsaved) + WideString(u" contacts could not be saved") + reason +
           WideString(u" They have not been imported.");
}

}  // namespace fen
