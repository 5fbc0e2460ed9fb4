#include "data/contacts_import.h"

#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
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

bool IsStoredKey(const WideString& key) {
    std::u16string path(ApplicationKey);
    path += u'\\';
    path += key.View();
    platform::SettingsKey handle = 0;
    const platform::SettingsStatus status =
        platform::OpenSettingsKey(platform::SettingsCurrentUser, path, handle);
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
// or a number at the top of the range goes back to the store's own allocation.
class KeySequence {
public:
    explicit KeySequence(const EntryStore& store) : Store(store) {}

    WideString Next() {
        if (Following > 0) {
            WideString key = WideString(u"#") + WideString::FromNumber(Following);
            if (!IsStoredKey(key)) return key;
        }
        WideString key = Store.AllocateEntryKey();
        Following = KeyNumber(key).value_or(0);
        return key;
    }

    void Saved(const WideString& key) {
        const int64_t number = KeyNumber(key).value_or(0);
        Following = number > 0 && number < std::numeric_limits<int32_t>::max() ? number + 1 : 0;
    }

private:
    const EntryStore& Store;
    int64_t Following = 0;  // 0: ask the store
};

// Birthdays by display name. CheckEntry compares a new birthday with every other entry; with
// this index each contact costs one look-up, and the answer is the same: Validate first, then
// Duplicate when another birthday has the same display name (exact units).
class BirthdayIndex {
public:
    explicit BirthdayIndex(const EntryStore& store) {
        for (int32_t i = 0; i < store.Count(); ++i)
            Add(store.At(i));
    }

    void Add(ReminderEntry* entry) {
        if (entry->Type != EntryType::Birthday) return;
        ByName[std::u16string(entry->DisplayName().View())].push_back(entry);
    }

    ValidationResult Check(const ReminderEntry& entry) const {
        const ValidationResult result = entry.Validate();
        if (result != ValidationResult::Ok) return result;
        for (const ReminderEntry* other : Named(entry)) {
            if (other != &entry) return ValidationResult::Duplicate;
        }
        return ValidationResult::Ok;
    }

    const std::vector<ReminderEntry*>& Named(const ReminderEntry& entry) const {
        static const std::vector<ReminderEntry*> none;
        const auto found = ByName.find(std::u16string(entry.DisplayName().View()));
        return found == ByName.end() ? none : found->second;
    }

private:
    std::unordered_map<std::u16string, std::vector<ReminderEntry*>> ByName;
};

struct ContactFields {
    WideString FirstName;
    WideString LastName;
    platform::CalendarDate Birthday;
};

// Everything the import needs from one contact, or nothing when any read fails.
std::optional<ContactFields> ReadContact(const platform::ContactItem* item) {
    const std::optional<std::u16string> firstName = platform::GetContactFirstName(item);
    const std::optional<std::u16string> lastName = platform::GetContactLastName(item);
    const std::optional<platform::ContactDate> birthday = platform::GetContactBirthday(item);
    if (!firstName || !lastName || !birthday) return std::nullopt;
    const std::optional<platform::CalendarDate> date = platform::ConvertContactDate(*birthday);
    if (!date) return std::nullopt;
    return ContactFields{WideString(*firstName), WideString(*lastName), *date};
}

// One pass over the contacts. Batched, the pass is one settings-store transaction: saving
// entry by entry would commit (and wait for the disk) once per contact. The application key is
// then held open for writing from the first save to the end, which also keeps other writers
// from taking a key in between. When that commit fails nothing was stored, so the entries in
// memory are put back as they were and Finish reports it; the caller then saves one by one.
class ImportRun {
public:
    ImportRun(EntryStore& store, bool batched)
        : Store(store), Keys(store), Index(store), Batched(batched) {}
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    void Contact(const platform::ContactItem* item) {
        const std::optional<ContactFields> contact = ReadContact(item);
        if (!contact) return;
        const platform::CalendarDate& date = contact->Birthday;
        if (date.Year < FirstImportedYear || date.Year > LastImportedYear) return;

        ReminderEntry* entry = Store.CreateBirthday(Keys.Next());
        entry->SetBirthday(contact->FirstName, contact->LastName, date.Day, date.Month, date.Year,
                           false, false);
        const ValidationResult result = Index.Check(*entry);
        if (result == ValidationResult::Ok) {
            Hold();
            // An entry the settings store did not take is not kept: its key would be handed
            // out again, and two entries would then share one subkey.
            if (!Store.SaveEntry(entry)) {
                Store.RemoveEntry(entry);
                ++Unsaved;
                return;
            }
            Keys.Saved(entry->EntryKey);
            Index.Add(entry);
            Created.push_back(entry);
            return;
        }
        if (result == ValidationResult::Duplicate) RefreshDuplicates(*entry);
        Store.RemoveEntry(entry);
    }

    // The number of new entries that are stored; none when the batch's commit failed.
    std::optional<int32_t> Finish() {
        if (!Batch) return static_cast<int32_t>(Created.size());
        const platform::SettingsStatus committed = Batch->Commit();
        Batch.reset();
        if (committed == platform::SettingsStatus::Ok) return static_cast<int32_t>(Created.size());
        for (ReminderEntry* entry : Created)
            Store.RemoveEntry(entry);
        for (auto it = Refreshed.rbegin(); it != Refreshed.rend(); ++it)
            *it->first = it->second;
        Created.clear();
        Refreshed.clear();
        return std::nullopt;
    }

    // Changes the settings store refused one by one; a failed commit is reported by Finish.
    int32_t NotSaved() const { return Unsaved; }

private:
    void Hold() {
        if (!Batched || Batch) return;
        Batch.emplace(platform::SettingsCurrentUser, ApplicationKey);
        if (Batch->Begun() != platform::SettingsStatus::Ok) Batch.reset();
    }

    // The existing birthdays named like the contact take its date. One whose save fails gets
    // its old date back, so that the list never shows a date the settings store does not hold.
    void RefreshDuplicates(const ReminderEntry& contact) {
        for (ReminderEntry* existing : Index.Named(contact)) {
            if (existing == &contact) continue;
            Hold();
            const ReminderEntry before = *existing;
            existing->DOBDay = contact.DOBDay;
            existing->DOBMonth = contact.DOBMonth;
            existing->DOBYear = contact.DOBYear;
            UpdateNextOccurrence(*existing);
            if (!Store.SaveEntry(existing)) {
                *existing = before;
                ++Unsaved;
                continue;
            }
            Refreshed.emplace_back(existing, before);
        }
    }

    EntryStore& Store;
    KeySequence Keys;
    BirthdayIndex Index;
    bool Batched = false;
    // The batch's one transaction, from the first change on.
    std::optional<platform::SettingsTransaction> Batch;
    std::vector<ReminderEntry*> Created;
    std::vector<std::pair<ReminderEntry*, ReminderEntry>> Refreshed;
    int32_t Unsaved = 0;
};

std::optional<int32_t> ImportPass(EntryStore& store, const platform::ContactItems* items,
                                  int32_t total, bool batched, int32_t& unsaved) {
    ImportRun run(store, batched);
    for (int32_t i = 1; i <= total; ++i) {
        platform::ContactItem* item = platform::GetContactItem(items, i);
        if (item) run.Contact(item);
        platform::ReleaseContactItem(item);
    }
    unsaved = run.NotSaved();
    return run.Finish();
}

}  // namespace

int32_t ImportContacts(EntryStore& store, int32_t* unsaved) {
    if (unsaved) *unsaved = 0;
    platform::ContactsSession* session = platform::ContactsLogOn();
    if (!session) return 0;
    platform::ContactsFolder* folder = platform::GetContactsFolder(session);
    platform::ContactItems* items = platform::GetContactItems(folder);
    const std::optional<int32_t> total = platform::GetContactCount(items);

    int32_t count = 0;
    int32_t refused = 0;
    if (total) {
        std::optional<int32_t> saved = ImportPass(store, items, *total, true, refused);
        if (!saved) saved = ImportPass(store, items, *total, false, refused);
        count = saved.value_or(0);
    }
    if (unsaved) *unsaved = refused;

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

}  // namespace fen
