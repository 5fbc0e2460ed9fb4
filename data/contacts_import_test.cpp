#include "data/contacts_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/contacts_import_fixture.h"
#include "data/entry_store.h"
#include "formats/registry_text.h"
#include "platform/contacts/contacts_service.h"
#include "platform/settings/registry_transfer.h"
#include "testing/clock_guards.h"
#include "testing/contacts_guards.h"
#include "testing/settings_guard.h"
#include "testing/store_write_block.h"

namespace fen {
namespace {

using platform::ContactsStep;

struct StoredBirthday {
    std::string Key;
    int32_t Day = 0;
    int32_t Month = 0;
    int32_t Year = 0;
};

// The birthdays as the settings store holds them, by display name, read by a fresh store.
std::map<std::string, StoredBirthday> StoredBirthdays() {
    EntryStore store;
    store.LoadAll();
    std::map<std::string, StoredBirthday> result;
    for (int32_t i = 0; i < store.Count(); ++i) {
        const ReminderEntry* entry = store.At(i);
        if (entry->Type != EntryType::Birthday) continue;
        result[entry->DisplayName().ToUtf8()] = {entry->EntryKey.ToUtf8(), entry->DOBDay,
                                                 entry->DOBMonth, entry->DOBYear};
    }
    return result;
}

void SaveBirthday(EntryStore& store, const char16_t* first, const char16_t* last, int32_t day,
                  int32_t month, int32_t year, bool card = false) {
    ReminderEntry* entry = store.CreateBirthday();
    entry->SetBirthday(first, last, day, month, year, card, false);
    ASSERT_TRUE(store.SaveEntry(entry));
}

ReminderEntry* FindByName(EntryStore& store, const std::string& name) {
    for (int32_t i = 0; i < store.Count(); ++i) {
        if (store.At(i)->SortName().ToUtf8() == name) return store.At(i);
    }
    return nullptr;
}

// A fresh settings store, a fixed today and a contacts service that asks nobody.
class ContactsImportTest : public testing::ContactsImportFixture {
protected:
    void UseSource(const std::string& path) { platform::SetContactsSourceForProcess(path); }

    // A source of small cards "Family;Given" with a birthday each, in a file of the test.
    std::string WriteCards(const std::vector<std::string>& names) {
        const std::string path = Settings.FolderPath() + "/cards.vcf";
        std::ofstream file(path, std::ios::binary);
        int day = 0;
        for (const std::string& name : names) {
            const int dayOfMonth = day++ % 28 + 1;
            file << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" << name << ";;;\r\nBDAY:1980-01-"
                 << (dayOfMonth < 10 ? "0" : "") << dayOfMonth << "\r\nEND:VCARD\r\n";
        }
        return path;
    }
};

TEST_F(ContactsImportTest, FixtureFolderImportsEveryFormAndASecondRunOnlyRefreshes) {
    {
        EntryStore store;
        ReminderEntry* ann = store.CreateBirthday();
        ann->SetBirthday(u"Ann", u"Smith", 1, 3, 1970, true, false);
        ASSERT_TRUE(store.SaveEntry(ann));
        ReminderEntry* occasion = store.CreateOccasion();
        occasion->SetOccasion(u"Ann Smith", 5, 5, 2000, false, 7, u"");
        ASSERT_TRUE(store.SaveEntry(occasion));
    }
    UseSource(FEN_VCARD_FIXTURES);

    EntryStore store;
    store.LoadAll();
    EXPECT_EQ(ImportContacts(store), 14);
    EXPECT_EQ(store.Count(), 16);
    EXPECT_EQ(platform::LiveContactsObjectsForTesting(), 0);

    // The existing birthday took the contact's date, recomputed, and is not counted.
    const ReminderEntry* ann = FindByName(store, "Ann Smith");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->Type, EntryType::Birthday);
    EXPECT_EQ(ann->DaysToGo, 29);
    EXPECT_EQ(ann->AgeAtNext, 55);
    EXPECT_EQ(ann->ScheduleFlags, ScheduleCard);

    struct Want {
        const char* Name;
        StoredBirthday Birthday;
    };
    const std::vector<Want> expected = {
        {"Ann Smith", {"#1", 2, 3, 1971}},           // refreshed from the 2.1 card
        {"Se\u00e1n O'Neil;Jr", {"#3", 29, 2, 0}},   // escaped ";", Apple's omitted year
        {"Eva Hendriks", {"#4", 24, 12, 1985}},      // folded N beside a folded photo
        {"End Missing", {"#5", 6, 6, 1966}},         // its END:VCARD is lost
        {"John", {"#6", 8, 8, 1988}},                // given name alone
        {"Tim Trunc", {"#7", 7, 7, 1977}},           // the file is cut off inside the card
        {"Zo\u00eb Kowalski", {"#8", 15, 4, 0}},     // --0415
        {"Ken Ito", {"#9", 1, 3, 1970}},             // late UTC time, date as written
        {"Madonna", {"#10", 20, 4, 0}},              // FN only, --04-20
        {"John Doe", {"#11", 1, 6, 0}},              // 2150 stores as unknown
        {"ann smith", {"#12", 1, 1, 1990}},          // case differs from Ann Smith: a new entry
        {"\u00c9lise Roux", {"#13", 10, 10, 1960}},  // lone CR line ends, two folders down
        {"J\u00fcrgen M\u00fcller", {"#14", 15, 7, 1980}},  // quoted-printable Latin-1
        {"Dora Berg", {"#15", 5, 5, 1975}},          // after a multi-line quoted-printable address
        {"Petr Nov\u00e1k", {"#16", 30, 11, 1955}},  // UTF-16LE file
    };
    const auto checkStored = [&expected](const char* when) {
        SCOPED_TRACE(when);
        const std::map<std::string, StoredBirthday> stored = StoredBirthdays();
        EXPECT_EQ(stored.size(), expected.size());
        for (const Want& want : expected) {
            SCOPED_TRACE(want.Name);
            const auto found = stored.find(want.Name);
            ASSERT_NE(found, stored.end());
            EXPECT_EQ(found->second.Key, want.Birthday.Key);
            EXPECT_EQ(found->second.Day, want.Birthday.Day);
            EXPECT_EQ(found->second.Month, want.Birthday.Month);
            EXPECT_EQ(found->second.Year, want.Birthday.Year);
        }
    };
    checkStored("first run");

    // Passed over: no birthday (Carl), 1899 (Bo Lee), 30 February, no names, not a .vcf file.
    for (const char* name : {"Carl Nobday", "Bo Lee", "Date Bad", "Avcard Not"}) {
        EXPECT_EQ(FindByName(store, name), nullptr) << name;
    }
    // The occasion of the same name is untouched.
    const ReminderEntry* occasion = nullptr;
    for (int32_t i = 0; i < store.Count(); ++i) {
        if (store.At(i)->Type == EntryType::Occasion) occasion = store.At(i);
    }
    ASSERT_NE(occasion, nullptr);
    EXPECT_EQ(occasion->DOBDay, 5);
    EXPECT_EQ(occasion->DOBYear, 2000);

    // A date changed since the first run comes back from the contacts; nothing is added.
    ReminderEntry* juergen = FindByName(store, "J\u00fcrgen M\u00fcller");
    ASSERT_NE(juergen, nullptr);
    juergen->SetBirthday(u"J\u00fcrgen", u"M\u00fcller", 9, 9, 1999, false, true);
    ASSERT_TRUE(store.SaveEntry(juergen));
    EXPECT_EQ(ImportContacts(store), 0);
    EXPECT_EQ(store.Count(), 16);
    EXPECT_EQ(juergen->DOBDay, 15);
    EXPECT_EQ(juergen->ScheduleFlags, ScheduleGift);
    checkStored("second run");
}

TEST_F(ContactsImportTest, AStepThatFailsIsNeverActedOn) {
    UseSource(WriteCards({"Alpha;Al", "Beta;Bea", "Gamma;Gus"}));
    struct Case {
        const char* Name;
        ContactsStep Step;
        int32_t OnlyIndex;
        std::vector<std::string> Imported;
    };
    const std::vector<Case> cases = {
        {"log-on", ContactsStep::LogOn, 0, {}},
        {"folder", ContactsStep::Folder, 0, {}},
        {"items", ContactsStep::Items, 0, {}},
        {"count", ContactsStep::Count, 0, {}},
        {"item 2", ContactsStep::Item, 2, {"Al Alpha", "Gus Gamma"}},
        {"first name of 1", ContactsStep::FirstName, 1, {"Bea Beta", "Gus Gamma"}},
        {"last name of 3", ContactsStep::LastName, 3, {"Al Alpha", "Bea Beta"}},
        {"birthday of 2", ContactsStep::Birthday, 2, {"Al Alpha", "Gus Gamma"}},
        {"every date conversion", ContactsStep::DateConversion, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::SettingsGuard settings;
        platform::SetContactsFailureForTesting(c.Step, c.OnlyIndex);
        EntryStore store;
        EXPECT_EQ(ImportContacts(store), static_cast<int32_t>(c.Imported.size()));
        platform::SetContactsFailureForTesting(std::nullopt);
        EXPECT_EQ(platform::LiveContactsObjectsForTesting(), 0);
        std::vector<std::string> names;
        for (const auto& [name, stored] : StoredBirthdays())
            names.push_back(name);
        EXPECT_EQ(names, c.Imported);
        EXPECT_EQ(store.Count(), static_cast<int32_t>(c.Imported.size()));
    }
}

// A repeated import leaves an unchanged birthday alone only where saving it would change
// nothing: whatever form its values were stored in, the store ends up exactly as a save of the
// birthday leaves it.
TEST_F(ContactsImportTest, ARepeatedImportLeavesTheStoreAsASaveWould) {
    UseSource(WriteCards({"Smith;Ann"}));
    const std::string application = "[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby]\n";
    const std::string ann = "[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#1]\n";
    const std::string type = "\"Type\"=\"Birthday\"\n";
    const std::string names = "\"FirstName\"=\"Ann\"\n\"LastName\"=\"Smith\"\n";
    const std::string date =
        "\"DOBDay\"=dword:00000001\n\"DOBMonth\"=dword:00000001\n\"DOBYear\"=dword:000007bc\n";
    const std::string schedule = "\"Schedule\"=dword:00000000\n";
    const std::string modified = "\"Modified\"=dword:00000001\n";
    struct Case {
        const char* Name;
        std::string Stored;
    };
    const std::vector<Case> cases = {
        {"as a save writes it", application + modified + ann + type + names + date + schedule},
        {"with values a save leaves alone",
         application + modified + "\"DisplayPeriod\"=dword:00000009\n" + ann + type + names + date +
             schedule + "\"LS1\"=dword:00000005\n"},
        {"not marked modified", application + ann + type + names + date + schedule},
        {"marked modified with a zero",
         application + "\"Modified\"=dword:00000000\n" + ann + type + names + date + schedule},
        {"a value name in other case", application + modified + ann + type +
                                           "\"firstname\"=\"Ann\"\n\"LastName\"=\"Smith\"\n" +
                                           date + schedule},
        {"text after the terminator",
         application + modified + ann + type +
             "\"FirstName\"=hex(1):41,00,6e,00,6e,00,00,00,58,00,00,00\n\"LastName\"=\"Smith\"\n" +
             date + schedule},
        {"a blank a save trims", application + modified + ann + type +
                                     "\"FirstName\"=\"Ann \"\n\"LastName\"=\"Smith\"\n" + date +
                                     schedule},
        {"a number of two bytes", application + modified + ann + type + names +
                                      "\"DOBDay\"=hex(4):01,00\n\"DOBMonth\"=dword:00000001\n"
                                      "\"DOBYear\"=dword:000007bc\n" +
                                      schedule},
        {"a number stored as text",
         application + modified + ann + type + names + date + "\"Schedule\"=hex(1):00,00,00,00\n"},
        {"a value missing", application + modified + ann + type + names + date},
    };
    auto storeHolding = [](const std::string& values) {
        std::vector<formats::RegistryChange> changes;
        std::string error;
        ASSERT_TRUE(formats::ParseRegistryText("Windows Registry Editor Version 5.00\n\n" + values,
                                               changes, error))
            << error;
        ASSERT_EQ(platform::ApplyRegistryChanges(changes, error), platform::SettingsStatus::Ok)
            << error;
    };
    auto exported = [] {
        std::string text;
        std::string error;
        EXPECT_EQ(platform::ExportRegistryText(ApplicationKey, text, error),
                  platform::SettingsStatus::Ok);
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string saved;
        {
            platform::SettingsGuard settings;
            storeHolding(c.Stored);
            EntryStore store;
            ASSERT_TRUE(store.LoadAll());
            ASSERT_EQ(store.Count(), 1);
            ASSERT_TRUE(store.SaveEntry(store.At(0)));
            saved = exported();
        }
        platform::SettingsGuard settings;
        storeHolding(c.Stored);
        EntryStore store;
        EXPECT_EQ(ImportContacts(store), 0);
        EXPECT_EQ(exported(), saved);
    }
}

TEST_F(ContactsImportTest, YearTestAndNamesFollowTheEntryRules) {
    const std::string path = Settings.FolderPath() + "/years.vcf";
    std::ofstream(path, std::ios::binary)
        << "BEGIN:VCARD\nN:Old;Ann\nBDAY:1899-12-31\nEND:VCARD\n"
        << "BEGIN:VCARD\nN:First;Ann\nBDAY:1900-01-01\nEND:VCARD\n"
        << "BEGIN:VCARD\nN:Last;Ann\nBDAY:2999-12-31\nEND:VCARD\n"
        << "BEGIN:VCARD\nN:Far;Ann\nBDAY:3000-01-01\nEND:VCARD\n"
        << "BEGIN:VCARD\nN:Leap;Ann\nBDAY:--0229\nEND:VCARD\n"
        << "BEGIN:VCARD\nN:  Spaced  ;  Ann  \nBDAY:1970-01-01\nEND:VCARD\n"
        << "BEGIN:VCARD\nN:Averyveryverylongfamilynamethatgoesonandon;Ann\nBDAY:1970-01-01\n"
        << "END:VCARD\n"
        << "BEGIN:VCARD\nN:   ;   \nBDAY:1970-01-01\nEND:VCARD\n"
        << "BEGIN:VCARD\nN:;;;;\nFN:Acme Ltd\nORG:Acme Ltd\nBDAY:1995-06-01T23:30:00-05:00\n"
        << "END:VCARD\n";
    UseSource(path);
    EntryStore store;
    EXPECT_EQ(ImportContacts(store), 6);
    const std::map<std::string, StoredBirthday> stored = StoredBirthdays();
    struct Want {
        const char* Name;
        int32_t Day, Month, Year;
    };
    const Want expected[] = {
        {"Ann First", 1, 1, 1900},
        {"Ann Last", 31, 12, 0},  // beyond 2099: unknown year
        {"Ann Leap", 29, 2, 0},
        {"Ann Spaced", 1, 1, 1970},                          // trimmed like a typed name
        {"Ann Averyveryverylongfamilynametha", 1, 1, 1970},  // cut to 30 units
        {"Acme Ltd", 1, 6, 1995},  // a company card named by FN; the date as written
    };
    ASSERT_EQ(stored.size(), std::size(expected));
    for (const Want& want : expected) {
        SCOPED_TRACE(want.Name);
        const auto found = stored.find(want.Name);
        ASSERT_NE(found, stored.end());
        EXPECT_EQ(found->second.Day, want.Day);
        EXPECT_EQ(found->second.Month, want.Month);
        EXPECT_EQ(found->second.Year, want.Year);
    }
}

// A settings file that is not ours cannot take the entries: none is counted, none stays in
// memory, and the file keeps its bytes.
TEST_F(ContactsImportTest, NothingCountsWhenTheSettingsStoreRefusesTheWrite) {
    UseSource(WriteCards({"Alpha;Al", "Beta;Bea"}));
    const std::string foreign = "not a database, but somebody's notes\n";
    std::ofstream(Settings.Path(), std::ios::binary) << foreign;
    EntryStore store;
    EXPECT_EQ(ImportContacts(store), 0);
    EXPECT_EQ(store.Count(), 0);
    std::ifstream file(Settings.Path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), foreign);
}

// The disk fills up in the middle of an import: whatever the count says was saved is in the
// settings store, and the entries in memory are exactly the stored ones.
TEST_F(ContactsImportTest, AFullDiskNeverShowsAnUnsavedEntry) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("Family" + std::to_string(i) + ";Given");
    UseSource(WriteCards(names));
    {
        EntryStore store;
        ReminderEntry* ann = store.CreateBirthday();
        ann->SetBirthday(u"Given", u"Family7", 1, 3, 1970, false, false);
        ASSERT_TRUE(store.SaveEntry(ann));
    }
    EntryStore store;
    store.LoadAll();
    int32_t count = 0;
    ContactsImportReport report;
    {
        const auto size = std::filesystem::file_size(Settings.Path());
        testing::FileSizeLimitGuard limit(size + 24 * 1024);
        count = ImportContacts(store, &report);
    }
    EXPECT_LT(count, 299);
    EXPECT_GT(report.Unsaved, 0) << "the caller is told that contacts were left out";
    EXPECT_NE(report.Refusal, platform::SettingsStatus::Ok);
    // Each contact was either stored (new or as a date for Family7) or counted as refused.
    EXPECT_EQ(count + report.Refreshed + report.Unsaved, 300);
    EXPECT_EQ(report.Refreshed, StoredBirthdays()["Given Family7"].Day == 8 ? 1 : 0);
    const std::map<std::string, StoredBirthday> stored = StoredBirthdays();
    EXPECT_EQ(static_cast<int32_t>(stored.size()), count + 1);
    ASSERT_EQ(store.Count(), static_cast<int32_t>(stored.size()));
    for (int32_t i = 0; i < store.Count(); ++i) {
        const ReminderEntry* entry = store.At(i);
        const auto found = stored.find(entry->DisplayName().ToUtf8());
        ASSERT_NE(found, stored.end()) << entry->DisplayName().ToUtf8();
        EXPECT_EQ(found->second.Key, entry->EntryKey.ToUtf8());
        EXPECT_EQ(found->second.Day, entry->DOBDay);
        EXPECT_EQ(found->second.Month, entry->DOBMonth);
        EXPECT_EQ(found->second.Year, entry->DOBYear);
    }
}

// Another program (fennimore-cli, a second window) changed the store after this one loaded it.
// The import judges duplicates by what the store holds when it runs, not by what memory held.
TEST_F(ContactsImportTest, DuplicatesAreJudgedByWhatTheStoreHoldsNow) {
    UseSource(WriteCards({"Cora;Ann", "Eve;Bo", "Finn;Cy"}));
    EntryStore window;
    SaveBirthday(window, u"Bo", u"Eve", 9, 9, 1999);
    {
        // The companion adds Ann Cora and deletes Bo Eve while the window runs.
        EntryStore companion;
        ASSERT_TRUE(companion.LoadAll());
        SaveBirthday(companion, u"Ann", u"Cora", 5, 5, 1950, true);
        ASSERT_TRUE(companion.DeleteEntry(companion.At(0)));
    }

    // Ann Cora only takes the card's date; Bo Eve is new again, as is Cy Finn.
    EXPECT_EQ(ImportContacts(window), 2);
    EntryStore reloaded;
    ASSERT_TRUE(reloaded.LoadAll());
    EXPECT_EQ(reloaded.Count(), 3) << "one entry per name";
    const std::map<std::string, StoredBirthday> stored = StoredBirthdays();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.at("Ann Cora").Day, 1);
    EXPECT_EQ(stored.at("Ann Cora").Year, 1980);
    // Memory holds what the store holds: the companion's entry came in with its card reminder.
    const ReminderEntry* cora = FindByName(window, "Ann Cora");
    ASSERT_NE(cora, nullptr);
    EXPECT_EQ(cora->EntryKey.ToUtf8(), stored.at("Ann Cora").Key);
    EXPECT_EQ(cora->DOBDay, 1);
    EXPECT_EQ(cora->ScheduleFlags, ScheduleCard);
}

// Another program holds the store for longer than the import will wait: it waits once, saves
// nothing, and counts every contact it could not save.
TEST_F(ContactsImportTest, ABusyStoreIsWaitedForOnce) {
    UseSource(WriteCards({"A;Al", "B;Bo", "C;Cy", "D;Di", "E;Ed", "F;Flo"}));
    {
        EntryStore earlier;
        SaveBirthday(earlier, u"Bo", u"B", 9, 9, 1999);
    }
    EntryStore store;
    ASSERT_TRUE(store.LoadAll());
    ContactsImportReport report;
    int32_t count = 0;
    int32_t waits = 0;
    {
        platform::StoreWriteBlock block(Settings.Path());
        ASSERT_TRUE(block.Held);
        const int32_t waitsBefore = platform::SettingsBusyWaitsForTesting();
        count = ImportContacts(store, &report);
        waits = platform::SettingsBusyWaitsForTesting() - waitsBefore;
    }

    EXPECT_EQ(count, 0);
    EXPECT_EQ(waits, 1);
    // Five new entries and Bo B's new date.
    EXPECT_EQ(report.Unsaved, 6);
    EXPECT_EQ(report.Refusal, platform::SettingsStatus::Busy);
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.At(0)->DOBDay, 9);
    EXPECT_EQ(StoredBirthdays().size(), 1u);
}

struct StoredOccasion {
    int32_t Day = 0;
    int32_t Month = 0;
    int32_t Year = 0;
    int32_t Flags = 0;
    int32_t Period = 0;
    bool Marked = false;  // made by the import
    bool operator==(const StoredOccasion&) const = default;
};

void PrintTo(const StoredOccasion& o, std::ostream* out) {
    *out << o.Day << "." << o.Month << "." << o.Year << " flags " << o.Flags << " period "
         << o.Period << (o.Marked ? " marked" : "");
}

bool HoldsMark(const WideString& key) {
    platform::SettingsKey handle = 0;
    std::u16string path(ApplicationKey);
    path += u'\\';
    path += key.View();
    if (platform::OpenSettingsKey(platform::SettingsCurrentUser, path, handle) !=
        platform::SettingsStatus::Ok) {
        return false;
    }
    int32_t mark = 0;
    uint32_t size = sizeof(mark);
    const bool read = platform::ReadSettingsValue(handle, ContactAnniversaryValue, &mark, size) ==
                      platform::SettingsStatus::Ok;
    platform::CloseSettingsKey(handle);
    return read && mark == 1;
}

// The occasions as the settings store holds them, by description, read by a fresh store.
std::map<std::string, StoredOccasion> StoredOccasions() {
    EntryStore store;
    store.LoadAll();
    std::map<std::string, StoredOccasion> result;
    for (int32_t i = 0; i < store.Count(); ++i) {
        const ReminderEntry* entry = store.At(i);
        if (entry->Type != EntryType::Occasion) continue;
        result[entry->Description.ToUtf8()] = {entry->DOBDay,         entry->DOBMonth,
                                               entry->DOBYear,        entry->ScheduleFlags,
                                               entry->SchedulePeriod, HoldsMark(entry->EntryKey)};
    }
    return result;
}

std::string AnniversaryCards(const char* annsDate) {
    return std::string("BEGIN:VCARD\nVERSION:4.0\nN:Smith;Ann\nBDAY:19700301\nANNIVERSARY:") +
           annsDate +
           "\nEND:VCARD\n"
           // No birthday: the card still gives its anniversary, without a year.
           "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Bo\nX-ANNIVERSARY:--07-04\nEND:VCARD\n"
           // Named like the user's own occasion, which is never changed.
           "BEGIN:VCARD\nVERSION:3.0\nN:Name;Own\nX-EVOLUTION-ANNIVERSARY:2001-01-01\nEND:VCARD\n"
           "BEGIN:VCARD\nVERSION:3.0\nN:Apple;Cy\nitem1.X-ABDATE:2004-06-13\n"
           "item1.X-ABLabel:_$!<Anniversary>!$_\nEND:VCARD\n"
           // 34 units: the occasion takes the first 30, as every description.
           "BEGIN:VCARD\nVERSION:4.0\nN:Bartholomew-Fitzgerald;Maximiliano\n"
           "ANNIVERSARY:20100808\nEND:VCARD\n"
           "BEGIN:VCARD\nVERSION:4.0\nN:Leap;Lou\nANNIVERSARY:2003-02-29\nEND:VCARD\n"
           "BEGIN:VCARD\nVERSION:4.0\nN:Old;Ola\nANNIVERSARY:18990101\nEND:VCARD\n"
           // After 2099 the year is unknown, as a birthday's.
           "BEGIN:VCARD\nVERSION:4.0\nN:Far;Fay\nANNIVERSARY:21500505\nEND:VCARD\n"
           "BEGIN:VCARD\nVERSION:4.0\nN:None;Ned\nEND:VCARD\n";
}

TEST_F(ContactsImportTest, AnniversariesBecomeOccasionsThatLaterImportsKeepInStep) {
    {
        EntryStore store;
        ReminderEntry* own = store.CreateOccasion();
        own->SetOccasion(u"Own Name", 5, 5, 2000, true, 3, u"Flowers");
        ASSERT_TRUE(store.SaveEntry(own));
    }
    const std::string path = Settings.FolderPath() + "/anniversaries.vcf";
    std::ofstream(path, std::ios::binary) << AnniversaryCards("19950610");
    UseSource(path);
    const std::map<std::string, StoredOccasion> ownOnly = {
        {"Own Name", {5, 5, 2000, ScheduleTask, 3, false}}};

    // Off by default: birthdays only, and every card without one counts as passed over.
    EntryStore store;
    ContactsImportReport report;
    EXPECT_EQ(ImportContacts(store, &report), 1);
    EXPECT_EQ(report.Anniversaries, 0);
    EXPECT_EQ(report.SkippedCards[static_cast<size_t>(SkippedCardReason::NoBirthday)], 8);
    EXPECT_EQ(StoredOccasions(), ownOnly);

    const std::map<std::string, StoredOccasion> imported = {
        {"Own Name", {5, 5, 2000, ScheduleTask, 3, false}},
        {"Ann Smith", {10, 6, 1995, 0, 7, true}},
        {"Bo Lee", {4, 7, 0, 0, 7, true}},
        {"Cy Apple", {13, 6, 2004, 0, 7, true}},
        {"Maximiliano Bartholomew-Fitzge", {8, 8, 2010, 0, 7, true}},
        {"Fay Far", {5, 5, 0, 0, 7, true}},
    };
    const auto skipped = [&report](SkippedCardReason reason) {
        return report.SkippedCards[static_cast<size_t>(reason)];
    };
    EXPECT_EQ(ImportContacts(store, &report, true, true), 0);
    EXPECT_EQ(report.Anniversaries, 5);
    EXPECT_EQ(StoredOccasions(), imported);
    EXPECT_EQ(StoredBirthdays().size(), 1u);
    // A card that gave an anniversary was not passed over for want of a birthday.
    EXPECT_EQ(skipped(SkippedCardReason::NoBirthday), 1);
    EXPECT_EQ(skipped(SkippedCardReason::AnniversaryUnreadable), 1);
    EXPECT_EQ(skipped(SkippedCardReason::AnniversaryYearOutOfRange), 1);
    EXPECT_EQ(skipped(SkippedCardReason::AnniversaryNamedLikeOwn), 1);
    std::vector<std::string> named;
    for (const SkippedCard& card : report.SkippedCardNames)
        named.push_back(card.Name.ToUtf8());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, (std::vector<std::string>{"Lou Leap", "Ned None", "Ola Old", "Own Name"}));

    // Run again, by a fresh store as the companion runs it: nothing is added or changed.
    {
        EntryStore again;
        EXPECT_EQ(ImportContacts(again, &report, false, true), 0);
        EXPECT_EQ(report.Anniversaries, 0);
        EXPECT_EQ(again.Count(), 7);
    }
    EXPECT_EQ(StoredOccasions(), imported);

    // The user gives Ann's occasion a task; the contact's date changes. The import moves the
    // date and keeps the task; the user's own occasion stays as it was.
    ReminderEntry* ann = nullptr;
    for (int32_t i = 0; i < store.Count(); ++i) {
        if (store.At(i)->Type == EntryType::Occasion && store.At(i)->Description == u"Ann Smith")
            ann = store.At(i);
    }
    ASSERT_NE(ann, nullptr);
    ann->SetOccasion(ann->Description, ann->DOBDay, ann->DOBMonth, ann->DOBYear, true, 14,
                     u"Book a table");
    ASSERT_TRUE(store.SaveEntry(ann));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << AnniversaryCards("--0611");
    {
        EntryStore again;
        EXPECT_EQ(ImportContacts(again, &report, false, true), 0);
        EXPECT_EQ(report.Anniversaries, 0);
        EXPECT_EQ(again.Count(), 7);
    }
    std::map<std::string, StoredOccasion> changed = imported;
    changed["Ann Smith"] = {11, 6, 0, ScheduleTask, 14, true};
    EXPECT_EQ(StoredOccasions(), changed);
}

// A contact whose anniversary cannot be read keeps its birthday; the others are read whole.
TEST_F(ContactsImportTest, AnAnniversaryThatCannotBeReadIsNeverActedOn) {
    const std::string path = Settings.FolderPath() + "/two.vcf";
    std::ofstream(path, std::ios::binary)
        << "BEGIN:VCARD\nN:Alpha;Al\nBDAY:19800101\nANNIVERSARY:20000101\nEND:VCARD\n"
        << "BEGIN:VCARD\nN:Beta;Bea\nBDAY:19800202\nANNIVERSARY:20000202\nEND:VCARD\n";
    UseSource(path);
    platform::SetContactsFailureForTesting(ContactsStep::Anniversary, 2);
    EntryStore store;
    ContactsImportReport report;
    EXPECT_EQ(ImportContacts(store, &report, false, true), 2);
    platform::SetContactsFailureForTesting(std::nullopt);
    EXPECT_EQ(report.Anniversaries, 1);
    EXPECT_EQ(StoredBirthdays().size(), 2u);
    const std::map<std::string, StoredOccasion> occasions = StoredOccasions();
    EXPECT_EQ(occasions.size(), 1u);
    EXPECT_EQ(occasions.count("Al Alpha"), 1u);
    EXPECT_EQ(platform::LiveContactsObjectsForTesting(), 0);
}

TEST(UnsavedContactsMessageTest, SaysNoneOrHowMany) {
    const std::string reason = " because the settings store could not be changed.";
    struct Case {
        const char* Name;
        int32_t Unsaved;
        int32_t Saved;
        std::string Want;
    };
    const Case cases[] = {
        {"one refused, none saved", 1, 0,
         "No contact could be saved" + reason + " Nothing has been imported."},
        {"all refused", 12, 0,
         "No contact could be saved" + reason + " Nothing has been imported."},
        {"one refused, some saved", 1, 3,
         "1 contact could not be saved" + reason + " It has not been imported."},
        {"two refused, one saved", 2, 1,
         "2 contacts could not be saved" + reason + " They have not been imported."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnsavedContactsMessage(c.Unsaved, c.Saved).ToUtf8(), c.Want) << c.Name;
}

TEST(ImportedAnniversariesMessageTest, CountsInWords) {
    EXPECT_EQ(ImportedAnniversariesMessage(0).ToUtf8(), "No anniversaries have been imported");
    EXPECT_EQ(ImportedAnniversariesMessage(1).ToUtf8(), "1 anniversary has been imported");
    EXPECT_EQ(ImportedAnniversariesMessage(3).ToUtf8(), "3 anniversaries have been imported");
}

TEST(ImportedContactsMessageTest, CountsInWords) {
    struct Case {
        int32_t Count;
        const char* Want;
    };
    const Case cases[] = {
        {0, "No contacts have been imported"},        {1, "1 contact has been imported"},
        {2, "2 contacts have been imported"},         {12, "12 contacts have been imported"},
        {10000, "10000 contacts have been imported"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportedContactsMessage(c.Count).ToUtf8(), c.Want);
}

}  // namespace
}  // namespace fen
