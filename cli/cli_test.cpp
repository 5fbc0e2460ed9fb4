/*
 * Tests the command-line tool end to end against temporary settings stores, running each command
 * either in process through its function (RunInProcess) or through the RunCli, Start and Finish
 * helpers. Each test creates a SettingsGuard first, which every store, Put and command in it then
 * uses. Entries are seeded either through EntryStore or as raw values with Put, and TodayGuard and
 * LocaleGuard pin the date and format. Each test then checks exit codes, standard output and
 * error, and the stored bytes left behind. Code 2 is a usage error, 1 a store or file failure, and
 * 0 success.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "cli/cli_process_test_support.h"
#include "cli/store_commands.h"
#include "data/entry_store.h"
#include "platform/settings/settings_store.h"
#include "testing/clock_guards.h"
#include "testing/contacts_guards.h"
#include "testing/damaged_values.h"
#include "testing/settings_guard.h"
#include "testing/store_sql.h"

namespace fen {
namespace {

using platform::SettingsCurrentUser;
using platform::SettingsStatus;

// Calls the command function directly with string streams in place of standard output and error,
// so no process is started; the returned Outcome holds the exit code and both captured texts.
Outcome RunInProcess(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
                     const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    outcome.Code = command(args, out, err);
    outcome.Out = out.str();
    outcome.Err = err.str();
    return outcome;
}

// Writes raw bytes as one value, creating the key at path if needed. If the key cannot be created,
// ASSERT_EQ returns from Put only, and the calling test goes on without that value.
void Put(std::u16string_view path, std::u16string_view name, uint32_t type,
         const std::string& data) {
    platform::SettingsKey key = 0;
    ASSERT_EQ(
        platform::CreateSettingsKey(SettingsCurrentUser, path, platform::SettingsAccessAll, key),
        SettingsStatus::Ok);
    EXPECT_EQ(platform::WriteSettingsValue(key, name, type, data.data(),
                                           static_cast<uint32_t>(data.size())),
              SettingsStatus::Ok);
    platform::CloseSettingsKey(key);
}

// Copies the UTF-16 code units byte for byte in host order and appends two zero bytes as a
// terminator, so u"Birthday" becomes 8 × 2 + 2 = 18 bytes.
std::string Utf16(std::u16string_view text) {
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return bytes.append(2, '\0');
}

// Builds the settings path of one entry as the application key, a backslash and the entry key, for
// example ApplicationKey\#7.
std::u16string EntryPath(std::u16string_view key) {
    return std::u16string(ApplicationKey) + u"\\" + std::u16string(key);
}

// Saves a birthday under a chosen key. ScheduleFlags is set after SetBirthday, so the test picks
// the card and gift marks directly; the list test shows 1 as card, 2 as gift and 3 as both.
void SaveBirthday(EntryStore& store, const char16_t* key, const char16_t* first,
                  const char16_t* last, int32_t day, int32_t month, int32_t year, int32_t flags) {
    ReminderEntry* entry = store.CreateBirthday(WideString(key));
    entry->SetBirthday(WideString(first), WideString(last), day, month, year, false, false);
    entry->ScheduleFlags = flags;
    ASSERT_TRUE(store.SaveEntry(entry));
}

void SaveOccasion(EntryStore& store, const char16_t* key, const char16_t* description, int32_t day,
                  int32_t month, int32_t year, int32_t flags) {
    ReminderEntry* entry = store.CreateOccasion(WideString(key));
    entry->SetOccasion(WideString(description), day, month, year, false, 7, {});
    entry->ScheduleFlags = flags;
    ASSERT_TRUE(store.SaveEntry(entry));
}

// Checks the tab-separated list in priority order and by name, the date format of two locales, and
// the escaping of control characters in a description.
TEST(CliTest, ListWritesOneEscapedLinePerEntry) {
    platform::SettingsGuard settings;
    // Today is pinned to 1 March 2005, so every countdown below is counted from that day: the
    // Wedding on 24 December is 30 + 30 + 31 + 30 + 31 + 31 + 30 + 31 + 30 + 24 = 298 days away.
    platform::TodayGuard today(2005, 3, 1);
    {
        EntryStore store;
        SaveBirthday(store, u"#1", u"Ann & Bob", u"", 5, 3, 1974, 3);
        SaveBirthday(store, u"#2", u"zed", u"", 1, 3, 0, 1);
        SaveBirthday(store, u"#3", u"Carl", u"Z", 2, 3, 2000, 2);
        SaveBirthday(store, u"#4", u"Dora", u"", 3, 3, 1990, 5);  // no mark for other values
        SaveOccasion(store, u"#5", u"Wedding", 24, 12, 1995, 4);
        SaveOccasion(store, u"#6", u"Party", 2, 3, 0, 1);
    }
    // Only spaces are trimmed when an entry is loaded, so the escapes matter.
    Put(EntryPath(u"#7"), u"Type", 1, Utf16(u"Occasion"));
    // The description holds a tab, a backslash, a newline and a carriage return, which the list
    // must write as \t, \\, \n and \r so that each entry stays on one tab-separated line.
    Put(EntryPath(u"#7"), u"Description", 1, Utf16(u"Tab\there\\\nline\r"));

    // Priority order follows how soon each entry comes. #2 is today, #3 and #6 are tomorrow, #4 is
    // in 2 days and #1 in 4, with #5 and #7 later. An age appears only where a year was stored, so
    // the birthday on 2 March 2000 shows "5 tomorrow".
    const std::string byPriority =
        "#2\tBirthday\tzed\t01/03\tBirthday today\tcard\n"
        "#3\tBirthday\tCarl Z\t02/03/00\t5 tomorrow\tgift\n"
        "#6\tOccasion\tParty\t02/03\tTomorrow\t-\n"
        "#4\tBirthday\tDora\t03/03/90\t15 in 2 days\t-\n"
        "#1\tBirthday\tAnn & Bob\t05/03/74\t31 in 4 days\tcard,gift\n"
        "#5\tOccasion\tWedding\t24/12/95\t10 years in 298 days\ttask\n"
        "#7\tOccasion\tTab\\there\\\\\\nline\\r\t01/01\t306 days to go\t-\n";
    {
        // The British locale prints day before month, and the year in two digits only when one is
        // stored: 5 March 1974 shows as 05/03/74.
        platform::LocaleGuard locale("en_GB");
        const Outcome outcome = RunInProcess(RunList, {});
        EXPECT_EQ(outcome.Code, 0) << outcome.Err;
        EXPECT_EQ(outcome.Out, byPriority);
    }
    // The US locale prints month first, so the same birthday shows as 03/05/74.
    platform::LocaleGuard locale("en_US");
    // By name, the lowercase "zed" sorts after every capitalised name, and #7 sorts by its escaped
    // description between Party and Wedding.
    const Outcome outcome = RunInProcess(RunList, {"--by-name"});
    EXPECT_EQ(outcome.Code, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out,
              "#1\tBirthday\tAnn & Bob\t03/05/74\t31 in 4 days\tcard,gift\n"
              "#3\tBirthday\tCarl Z\t03/02/00\t5 tomorrow\tgift\n"
              "#4\tBirthday\tDora\t03/03/90\t15 in 2 days\t-\n"
              "#6\tOccasion\tParty\t03/02\tTomorrow\t-\n"
              "#7\tOccasion\tTab\\there\\\\\\nline\\r\t01/01\t306 days to go\t-\n"
              "#5\tOccasion\tWedding\t12/24/95\t10 years in 298 days\ttask\n"
              "#2\tBirthday\tzed\t03/01\tBirthday today\tcard\n");
}

// Another program broke the values of John Smith's key. The other entries list and export as
// always, the damaged one is named on standard error, and the contacts import neither stores a
// second John Smith nor touches his key.
TEST(CliTest, ADamagedEntryStaysWithItsKey) {
    // Each case of DamageCases is run against a fresh store with three entries. Only #1 is
    // damaged, and list, export and import-contacts are checked against it.
    platform::TodayGuard today(2005, 3, 1);
    std::vector<platform::DamagedValues> cases;
    {
        platform::SettingsGuard settings;
        EntryStore store;
        SaveBirthday(store, u"#1", u"John", u"Smith", 5, 5, 1980, 0);
        // A first store with just the one entry exists only to capture the packed bytes of #1,
        // from which DamageCases builds the damaged variants.
        cases = platform::DamageCases(platform::ReadPackedValues(settings.Path(), "#1"));
    }
    for (const platform::DamagedValues& damage : cases) {
        SCOPED_TRACE(damage.Name);
        platform::SettingsGuard settings;
        // XDG_CONFIG_HOME points at the guard's folder for the RunCli calls of this case.
        platform::EnvironmentGuard config("XDG_CONFIG_HOME", settings.FolderPath());
        {
            EntryStore store;
            SaveBirthday(store, u"#1", u"John", u"Smith", 5, 5, 1980, 0);
            SaveBirthday(store, u"#2", u"Ann", u"Lee", 6, 6, 1981, 0);
            SaveBirthday(store, u"#3", u"Bob", u"Ray", 7, 7, 1982, 0);
        }
        // Only the packed values of #1 are replaced, after all three entries were saved normally.
        platform::WritePackedValues(settings.Path(), "#1", damage.Packed);

        const Outcome list = RunCli(settings, {"list"});
        EXPECT_EQ(list.Code, 0) << list.Err;
        EXPECT_NE(list.Out.find("#2\tBirthday\tAnn Lee"), std::string::npos) << list.Out;
        EXPECT_NE(list.Out.find("#3\tBirthday\tBob Ray"), std::string::npos) << list.Out;
        EXPECT_NE(list.Err.find("entry #1"), std::string::npos) << list.Err;
        EXPECT_NE(list.Err.find("could not be read completely"), std::string::npos) << list.Err;

        const Outcome exported = RunCli(settings, {"export"});
        // Export fails with code 1 when one key cannot be read, but it still writes the readable
        // keys, as the #3 section in its output shows.
        EXPECT_EQ(exported.Code, 1);
        EXPECT_NE(exported.Err.find("Marrowby\\#1 could not be read"), std::string::npos)
            << exported.Err;
        EXPECT_NE(exported.Out.find("Marrowby\\#3]"), std::string::npos) << exported.Out;

        const std::string cards = settings.FolderPath() + "/john.vcf";
        // The card has the same name and birthday as the damaged entry, so the import would have
        // to compare against #1 to find the duplicate.
        std::ofstream(cards) << "BEGIN:VCARD\nN:Smith;John\nBDAY:1980-05-05\nEND:VCARD\n";
        const Outcome imported = RunCli(settings, {"import-contacts", cards});
        EXPECT_EQ(imported.Code, 1);
        EXPECT_NE(imported.Err.find("could not be saved"), std::string::npos) << imported.Err;
        // Seven keys means no fourth entry was added by the failed import.
        EXPECT_EQ(platform::QueryStoreNumber(settings.Path(), "SELECT count(*) FROM keys"), 7)
            << "the root, three keys of the path and three entries";
        // The damaged bytes of #1 must match exactly, so neither the failed save nor any other
        // command rewrote that key.
        EXPECT_EQ(platform::ReadPackedValues(settings.Path(), "#1"), damage.Packed);
    }
}

// Another program broke the values of the application key (the settings). The entries are still
// added, edited and imported, with the duplicate test; the key is left as it is until the user
// changes a setting, which writes it anew with what could be read, a value kept apart included.
TEST(CliTest, DamagedSettingsLeaveTheEntriesWritable) {
    platform::TodayGuard today(2005, 3, 1);
    // A 70000-byte value lets the test check that rewriting the settings keeps a large value
    // whole, not cut short.
    const std::string large(70000, 'x');
    // Seeds two entries and two raw settings values. It runs both for the capture pass and at the
    // start of each case, so each damaged variant is applied to the same content.
    auto storeTwo = [&large] {
        EntryStore store;
        SaveBirthday(store, u"#1", u"John", u"Smith", 5, 5, 1980, 0);
        SaveBirthday(store, u"#2", u"Ann", u"Lee", 6, 6, 1981, 0);
        // The four bytes are the number 3 in little-endian order.
        Put(ApplicationKey, u"CardReminderPeriod", platform::SettingsTypeNumber,
            std::string("\x03\0\0\0", 4));
        Put(ApplicationKey, u"Large", 3, large);
    };
    std::vector<platform::DamagedValues> cases;
    {
        platform::SettingsGuard settings;
        storeTwo();
        cases = platform::DamageCases(platform::ReadPackedValues(settings.Path(), "Marrowby"));
    }
    for (const platform::DamagedValues& damage : cases) {
        SCOPED_TRACE(damage.Name);
        platform::SettingsGuard settings;
        platform::EnvironmentGuard config("XDG_CONFIG_HOME", settings.FolderPath());
        storeTwo();
        // Only the application key's packed values are replaced; the entry keys under it stay
        // readable.
        platform::WritePackedValues(settings.Path(), "Marrowby", damage.Packed);

        const Outcome added = RunCli(settings, {"add", "birthday", "Bob", "Ray", "1982-07-07"});
        EXPECT_EQ(added.Code, 0) << added.Err;
        const Outcome edited = RunCli(settings, {"edit", "#1", "--first", "Johnny"});
        EXPECT_EQ(edited.Code, 0) << edited.Err;
        const std::string cards = settings.FolderPath() + "/cards.vcf";
        // Ann Lee matches a stored entry and must be skipped as a duplicate, while Cy Day is new
        // and must be added.
        std::ofstream(cards) << "BEGIN:VCARD\nN:Lee;Ann\nBDAY:1981-06-06\nEND:VCARD\n"
                                "BEGIN:VCARD\nN:Day;Cy\nBDAY:1983-08-08\nEND:VCARD\n";
        const Outcome imported = RunCli(settings, {"import-contacts", cards});
        EXPECT_EQ(imported.Code, 0) << imported.Err;
        // Add, edit and import must all leave the damaged application key byte for byte as it was.
        EXPECT_EQ(platform::ReadPackedValues(settings.Path(), "Marrowby"), damage.Packed);

        const Outcome list = RunCli(settings, {"list", "--by-name"});
        EXPECT_EQ(list.Code, 0) << list.Err;
        for (const char* name : {"Johnny Smith", "Ann Lee", "Bob Ray", "Cy Day"})
            EXPECT_NE(list.Out.find(name), std::string::npos) << name << "\n" << list.Out;
        // Searching again from one past the first match finds no second "Ann Lee", so the
        // duplicate test worked while the settings were damaged.
        EXPECT_EQ(list.Out.find("Ann Lee", list.Out.find("Ann Lee") + 1), std::string::npos)
            << list.Out;
        // While the key is damaged, list warns about the settings on standard error but still
        // succeeds.
        EXPECT_NE(list.Err.find("the settings in"), std::string::npos) << list.Err;

        // Changing one setting rewrites the key, after which list prints nothing on standard
        // error.
        const Outcome changed = RunCli(settings, {"settings", "DisplayPeriod", "21"});
        EXPECT_EQ(changed.Code, 0) << changed.Err;
        const Outcome listed = RunCli(settings, {"list"});
        EXPECT_EQ(listed.Err, "");
        const Outcome shown = RunCli(settings, {"settings"});
        EXPECT_NE(shown.Out.find("DisplayPeriod       21"), std::string::npos) << shown.Out;
        platform::SettingsKey key = 0;
        ASSERT_EQ(platform::OpenSettingsKey(SettingsCurrentUser, ApplicationKey, key),
                  SettingsStatus::Ok);
        uint32_t size = 0;
        // A read with a null buffer returns only the stored size, which must still be 70000.
        EXPECT_EQ(platform::ReadSettingsValue(key, u"Large", nullptr, size), SettingsStatus::Ok);
        EXPECT_EQ(size, large.size());
        platform::CloseSettingsKey(key);
    }
}

// Each bad argument or unusable store must fail with its own message, prefixed and on standard
// error, write nothing to standard output, and leave the foreign file unchanged.
TEST(CliTest, BadArgumentsAndUnreadableStoresFailLoudly) {
    platform::SettingsGuard settings;
    {
        // The store path holds text that is not a store, so commands that reach the store fail
        // with code 1, while argument errors still fail earlier with code 2.
        std::ofstream out(settings.Path(), std::ios::binary);
        out << "not a store";
    }
    const std::string reg = settings.FolderPath() + "/in.reg";
    {
        std::ofstream out(reg, std::ios::binary);
        out << "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"V\"=dword:1\n";
    }
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // Code 2 marks cases rejected while parsing the arguments. Code 1 marks cases that parse but
    // then meet the foreign store or a missing import file.
    const Case cases[] = {
        {"no command", {}, 2, "usage: fennimore-cli"},
        {"unknown command", {"frob"}, 2, "unknown command \"frob\""},
        {"list with a stray argument", {"list", "--by-date"}, 2, "unknown option \"--by-date\""},
        {"list with a value for a switch", {"list", "--by-name=yes"}, 2, "takes no value"},
        {"list in an unknown format", {"list", "--format", "xml"}, 2, "unknown format \"xml\""},
        {"list without the format's value", {"list", "--format"}, 2, "needs a value"},
        {"export with two files", {"export", "a", "b"}, 2, "usage: fennimore-cli export"},
        {"import without a file", {"import"}, 2, "usage: fennimore-cli import"},
        {"list on a foreign file", {"list"}, 1, "is not a Fennimore settings store"},
        {"export on a foreign file", {"export"}, 1, "is not a Fennimore settings store"},
        {"import into a foreign file", {"import", reg}, 1, "is not a Fennimore settings store"},
        {"import of a missing file", {"import", reg + ".none"}, 1, "cannot read"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunCli(settings, c.args);
        EXPECT_EQ(outcome.Code, c.code) << c.name;
        EXPECT_NE(outcome.Err.find(c.message), std::string::npos) << c.name << ": " << outcome.Err;
        EXPECT_TRUE(outcome.Err.starts_with("fennimore-cli: ")) << c.name << ": " << outcome.Err;
        EXPECT_TRUE(outcome.Out.empty()) << c.name;
    }
    // No command, not even a failed import, may overwrite the foreign file.
    EXPECT_EQ(FileText(settings.Path()), "not a store");

    // Asking for help after a command succeeds with that command's usage on standard output, even
    // with the foreign file in place.
    const Outcome help = RunCli(settings, {"import", "--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("usage: fennimore-cli import FILE"), std::string::npos);
}

// Version and help are answered on standard output with code 0, and the missing store must not be
// created by either.
TEST(CliTest, VersionAndHelpAnswerOnStandardOutput) {
    platform::SettingsGuard settings;
    const Outcome version = RunCli(settings, {"--version"});
    EXPECT_EQ(version.Code, 0);
    EXPECT_EQ(version.Out, "fennimore-cli " FENNIMORE_VERSION "\n");
    const Outcome help = RunCli(settings, {"--help"});
    EXPECT_EQ(help.Code, 0);
    // The help text must mention every command and the version switch.
    for (const char* command : {"list", "export", "import", "import-contacts", "upcoming",
                                "export-ics", "publish", "settings", "--version"}) {
        EXPECT_NE(help.Out.find(command), std::string::npos) << command;
    }
    EXPECT_FALSE(std::filesystem::exists(settings.Path()));
}

// Returns -1 when the application key cannot be opened. Otherwise value starts at -1 and the
// status of the read is ignored, so a failed read returns whatever ReadSettingsValue left in
// value.
int32_t StoredNumber(std::u16string_view name) {
    platform::SettingsKey key = 0;
    int32_t value = -1;
    uint32_t size = sizeof value;
    if (platform::OpenSettingsKey(SettingsCurrentUser, ApplicationKey, key) != SettingsStatus::Ok)
        return -1;
    platform::ReadSettingsValue(key, name, &value, size);
    platform::CloseSettingsKey(key);
    return value;
}

// Shows the defaults without creating a store. It then runs the cases in order against one store,
// so each case sees what the earlier ones wrote.
TEST(CliTest, SettingsShowDefaultsAndChangeOneValue) {
    platform::SettingsGuard settings;
    const Outcome defaults = RunCli(settings, {"settings"});
    EXPECT_EQ(defaults.Code, 0) << defaults.Err;
    EXPECT_EQ(
        defaults.Out,
        "DisplayPeriod       14   default 14   days ahead an entry counts as coming up\n"
        "CardReminderPeriod  7    default 7    days before a birthday its card is due\n"
        "GiftReminderPeriod  7    default 7    days before a birthday its gift is due\n"
        "AlwaysDisplayNext   on   default on   show the next entries when none is that close\n");
    EXPECT_FALSE(std::filesystem::exists(settings.Path())) << "showing creates no store";

    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::u16string_view value;
        int32_t stored;  // afterwards; -1 when never written
        std::string message;
    };
    // The failing cases expect the values left by the earlier successes: DisplayPeriod stays 30
    // and AlwaysDisplayNext stays 0. "-1" is rejected as an unknown option because
    // CommandLine::Parse treats any argument starting with a dash, other than a date such as
    // "--03-10", as an option.
    const Case cases[] = {
        {"a period", {"settings", "DisplayPeriod", "30"}, 0, u"DisplayPeriod", 30, ""},
        {"any case of the name",
         {"settings", "cardreminderperiod", "0"},
         0,
         u"CardReminderPeriod",
         0,
         ""},
        {"the longest period",
         {"settings", "GiftReminderPeriod", "365"},
         0,
         u"GiftReminderPeriod",
         365,
         ""},
        {"a switch off", {"settings", "AlwaysDisplayNext", "off"}, 0, u"AlwaysDisplayNext", 0, ""},
        {"past the longest period",
         {"settings", "DisplayPeriod", "366"},
         2,
         u"DisplayPeriod",
         30,
         "DisplayPeriod must be a number of days from 0 to 365, not \"366\""},
        {"negative",
         {"settings", "DisplayPeriod", "-1"},
         2,
         u"DisplayPeriod",
         30,
         "unknown option \"-1\""},
        {"not a number",
         {"settings", "DisplayPeriod", "2w"},
         2,
         u"DisplayPeriod",
         30,
         "not \"2w\""},
        {"a switch given a number",
         {"settings", "AlwaysDisplayNext", "2"},
         2,
         u"AlwaysDisplayNext",
         0,
         "must be on or off"},
        {"an unknown name",
         {"settings", "Colour", "1"},
         2,
         u"Colour",
         -1,
         "unknown setting \"Colour\""},
        {"a name without a value",
         {"settings", "DisplayPeriod"},
         2,
         u"DisplayPeriod",
         30,
         "expected a NAME and a VALUE"},
    };
    // For each case, the exit code and the stored number are checked. Successes must also print
    // nothing on standard error and set Modified to 1, and failures must carry the prefix and the
    // case's message.
    for (const Case& c : cases) {
        const Outcome outcome = RunCli(settings, c.args);
        EXPECT_EQ(outcome.Code, c.code) << c.name << ": " << outcome.Err;
        EXPECT_EQ(StoredNumber(c.value), c.stored) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(outcome.Err, "") << c.name;
            EXPECT_EQ(StoredNumber(u"Modified"), 1) << c.name;
        } else {
            EXPECT_TRUE(outcome.Err.starts_with("fennimore-cli: "))
                << c.name << ": " << outcome.Err;
            EXPECT_NE(outcome.Err.find(c.message), std::string::npos)
                << c.name << ": " << outcome.Err;
        }
    }
    // After all cases, the listing shows the changed values next to their defaults.
    const Outcome changed = RunCli(settings, {"settings"});
    EXPECT_NE(changed.Out.find("DisplayPeriod       30   default 14"), std::string::npos)
        << changed.Out;
    EXPECT_NE(changed.Out.find("AlwaysDisplayNext   off  default on"), std::string::npos)
        << changed.Out;
}

// A store that looks like ours from outside but cannot be read fails with what is really
// wrong, and is left as it was.
TEST(CliTest, StoresThatCannotBeReadFailWithTheRealReason) {
    // Each case damages the store in its own way through Make, runs one command, and expects code
    // 1 with the precise reason, no standard output, and the file bytes unchanged.
    struct Case {
        const char* Name;
        std::function<void(const std::string& path)> Make;
        std::vector<std::string> Args;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {"list on our store with the values gone",
         [](const std::string& path) {
             // A real store is written through EntryStore first. Then SQLite opens the same file
             // and drops the packed column, so the file still looks like a store from outside.
             EntryStore writer;
             ReminderEntry* entry = writer.CreateBirthday();
             entry->SetBirthday(u"Ann", u"Lee", 1, 1, 1980, false, false);
             ASSERT_TRUE(writer.SaveEntry(entry));
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "ALTER TABLE keys DROP COLUMN packed", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         {"list"},
         "whose tables are damaged (no such column: packed); it was left untouched"},
        {"list through a link to nothing",
         [](const std::string& path) { symlink("/nonexistent/store", path.c_str()); },
         {"list"},
         "is a symbolic link to /nonexistent/store, which does not exist"},
        {"import through a link to nothing",
         [](const std::string& path) { symlink("/nonexistent/store", path.c_str()); },
         {"import", "REG"},
         "is a symbolic link to /nonexistent/store, which does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::SettingsGuard settings;
        c.Make(settings.Path());
        const std::string before = FileText(settings.Path());
        const std::string reg = settings.FolderPath() + "/in.reg";
        std::ofstream(reg, std::ios::binary)
            << "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"V\"=dword:1\n";
        // The placeholder "REG" is swapped for the per-case import file, which exists only once
        // the guard's folder does.
        std::vector<std::string> args = c.Args;
        for (std::string& arg : args) {
            if (arg == "REG") arg = reg;
        }
        const Outcome outcome = RunCli(settings, args);
        EXPECT_EQ(outcome.Code, 1);
        EXPECT_NE(outcome.Err.find(c.Message), std::string::npos) << outcome.Err;
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(FileText(settings.Path()), before);
    }
}

// Checks that an import stops at a syntax error without applying the deletion or addition that
// came before it in the file.
TEST(CliTest, AMalformedImportChangesNothing) {
    platform::SettingsGuard settings;
    Put(EntryPath(u"#1"), u"Type", 1, Utf16(u"Birthday"));
    const std::string reg = settings.FolderPath() + "/in.reg";
    {
        std::ofstream out(reg, std::ios::binary);
        out << "Windows Registry Editor Version 5.00\n"
               "[-HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#1]\n"
               "[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#2]\n"
               "\"Type\"=\"Birthday\n";
    }
    const Outcome outcome = RunCli(settings, {"import", reg});
    EXPECT_EQ(outcome.Code, 1);
    EXPECT_NE(outcome.Err.find("line 4"), std::string::npos) << outcome.Err;
    std::vector<platform::SettingsKeyCopy> tree;
    ASSERT_EQ(platform::CopySettingsTree(SettingsCurrentUser, ApplicationKey, tree),
              SettingsStatus::Ok);
    // Two keys, the application key and #1, mean the deletion of #1 and the creation of #2 were
    // both left undone.
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[1].Path, "#1");
}

// Exports a store holding awkward names and raw values, imports the file into an empty store, and
// checks that both trees and the re-export match the first export byte for byte.
TEST(CliTest, ExportThenImportRestoresTheStore) {
    std::vector<platform::SettingsKeyCopy> original;
    std::string exported;
    {
        platform::SettingsGuard settings;
        {
            EntryStore store;
            // Quotes, a backslash, an accented letter and 29 February test the export's escaping
            // and leap dates.
            SaveBirthday(store, u"#1", u"\u00C9lise \"Q\"", u"O'Brien\\", 29, 2, 2004, 3);
            // The description mixes BMP characters with one outside the BMP, which takes a
            // surrogate pair in UTF-16.
            SaveOccasion(store, u"#2", u"\u65E5\u672C \U0001F382", 1, 1, 0, 4);
        }
        Put(ApplicationKey, u"DisplayPeriod", 4, std::string("\x1e\0\0\0", 4));
        Put(EntryPath(u"#2"), u"LS1", 4, std::string("\x01\x02\x03\x04", 4));
        // This value holds an embedded zero byte and a newline, so the export must keep it whole.
        Put(EntryPath(u"#2"), u"Odd", 1, std::string("a\0\n", 3));
        const std::string file = settings.FolderPath() + "/backup.reg";
        const Outcome outcome = RunCli(settings, {"export", file});
        ASSERT_EQ(outcome.Code, 0) << outcome.Err;
        exported = FileText(file);
        // Export with no file writes the same text to standard output.
        const Outcome toStdout = RunCli(settings, {"export"});
        EXPECT_EQ(toStdout.Out, exported);
        ASSERT_EQ(platform::CopySettingsTree(SettingsCurrentUser, ApplicationKey, original),
                  SettingsStatus::Ok);
    }
    platform::SettingsGuard empty;
    const std::string file = empty.FolderPath() + "/backup.reg";
    {
        std::ofstream out(file, std::ios::binary);
        out << exported;
    }
    const Outcome outcome = RunCli(empty, {"import", file});
    ASSERT_EQ(outcome.Code, 0) << outcome.Err;
    std::vector<platform::SettingsKeyCopy> restored;
    ASSERT_EQ(platform::CopySettingsTree(SettingsCurrentUser, ApplicationKey, restored),
              SettingsStatus::Ok);
    ASSERT_EQ(restored.size(), original.size());
    // Keys and values are compared by index, which relies on CopySettingsTree listing both trees
    // in the same order.
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(restored[i].Path, original[i].Path);
        ASSERT_EQ(restored[i].Values.size(), original[i].Values.size()) << original[i].Path;
        for (size_t v = 0; v < original[i].Values.size(); ++v) {
            const auto& a = original[i].Values[v];
            const auto& b = restored[i].Values[v];
            EXPECT_EQ(b.Name, a.Name);
            EXPECT_EQ(b.Type, a.Type) << a.Name;
            EXPECT_EQ(b.Data, a.Data) << a.Name;
        }
    }
    EXPECT_EQ(RunCli(empty, {"export"}).Out, exported);
}

// Runs a large import in a child process while this process saves entries, and checks that every
// imported and every saved entry survives.
TEST(CliTest, ImportAndSavesFromTwoProcessesBothLand) {
    platform::SettingsGuard settings;
    constexpr int Imported = 2000;
    constexpr int Saved = 150;
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    // Imported keys run from #10000 to #11999 and saved ones from #1 to #150, so the two writers
    // never share a key and the final count must be exactly 2150.
    for (int i = 0; i < Imported; ++i) {
        text += "[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#" +
                std::to_string(10000 + i) +
                "]\n\"Type\"=\"Occasion\"\n\"Description\"=\"Imported " + std::to_string(i) +
                "\"\n\"DOBDay\"=dword:00000001\n\"DOBMonth\"=dword:00000002\n\n";
    }
    const std::string file = settings.FolderPath() + "/big.reg";
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    // The store exists before both start, so neither has to create it.
    Put(ApplicationKey, u"DisplayPeriod", 4, std::string("\x0e\0\0\0", 4));

    const std::string out = settings.FolderPath() + "/import.out";
    const std::string err = settings.FolderPath() + "/import.err";
    // Start runs the import as a separate process, so its transaction competes for the store with
    // the saves below.
    const pid_t importer = Start({"import", file}, out, err);
    ASSERT_GT(importer, 0);
    // The import holds the store for all of its transaction; on a loaded machine that can
    // outlast the normal wait, which would then be a reported failure, not what this test is
    // about.
    platform::SetSettingsBusyTimeoutForTesting(120000);
    EntryStore store;
    for (int i = 1; i <= Saved; ++i) {
        ReminderEntry* entry = store.CreateBirthday(WideString(u"#") + WideString::FromNumber(i));
        entry->SetBirthday(WideString(u"Saved"), WideString::FromNumber(i), 1, 3, 0, true, false);
        EXPECT_TRUE(store.SaveEntry(entry)) << i;
    }
    // Passing nullopt clears the test timeout, so later code uses the normal wait again.
    platform::SetSettingsBusyTimeoutForTesting(std::nullopt);
    const Outcome imported = Finish(importer, out, err);
    ASSERT_EQ(imported.Code, 0) << imported.Err;

    EntryStore reloaded;
    reloaded.LoadAll();
    ASSERT_EQ(reloaded.Count(), Imported + Saved);
    int savedSeen = 0;
    int importedSeen = 0;
    for (int32_t i = 0; i < reloaded.Count(); ++i) {
        const ReminderEntry& entry = *reloaded.At(i);
        // Only this process saved birthdays and only the import wrote occasions, so the type tells
        // which writer each entry came from.
        if (entry.Type == EntryType::Birthday) {
            ++savedSeen;
            EXPECT_EQ(entry.FirstName, WideString(u"Saved"));
            EXPECT_EQ(entry.ScheduleFlags, ScheduleCard);
            EXPECT_EQ(entry.DOBMonth, 3);
            continue;
        }
        ++importedSeen;
        EXPECT_EQ(entry.Description.Left(9), WideString(u"Imported "));
        EXPECT_EQ(entry.DOBMonth, 2);
    }
    EXPECT_EQ(savedSeen, Saved);
    EXPECT_EQ(importedSeen, Imported);
}

// Each entry the store holds: key -> "name d.m".
std::map<std::string, std::string> StoredEntries() {
    // Loads every entry into a map from key to "name d.m", so a test can compare the whole store
    // with one literal map.
    EntryStore reader;
    reader.LoadAll();
    std::map<std::string, std::string> result;
    for (int32_t i = 0; i < reader.Count(); ++i) {
        const ReminderEntry& entry = *reader.At(i);
        // Birthdays use the display name and occasions their description, so Ann on 1 March
        // becomes "Ann 1.3".
        const WideString name =
            entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description;
        result[entry.EntryKey.ToUtf8()] = name.ToUtf8() + " " + std::to_string(entry.DOBDay) + "." +
                                          std::to_string(entry.DOBMonth);
    }
    return result;
}

// Builds one import-file section for key: a birthday gets FirstName and anything else gets
// Description. DOBDay is written as eight hex digits, so 16 becomes dword:00000010, and DOBMonth
// is always 3.
std::string Section(const std::string& key, const std::string& type, const std::string& name,
                    int day) {
    const bool birthday = type == "Birthday";
    char dword[16];
    std::snprintf(dword, sizeof dword, "%08x", day);
    return "[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\" + key + "]\n\"Type\"=\"" +
           type + "\"\n\"" + (birthday ? "FirstName" : "Description") + "\"=\"" + name +
           "\"\n\"DOBDay\"=dword:" + dword + "\n\"DOBMonth\"=dword:00000003\n\n";
}

// An import never writes one entry over another: a key of the file that holds another entry
// (another type or name) goes to a free key, the same entry is updated wherever it is stored,
// and the count of each is told.
TEST(CliTest, ImportNeverReplacesAnotherEntry) {
    platform::SettingsGuard settings;
    {
        EntryStore store;
        SaveBirthday(store, u"#1", u"Ann", u"", 1, 3, 0, 0);
        SaveBirthday(store, u"#2", u"Bob", u"", 2, 3, 0, 0);
        SaveOccasion(store, u"#3", u"Fair", 3, 3, 0, 0);
    }
    const std::string file = settings.FolderPath() + "/in.reg";
    {
        std::ofstream out(file, std::ios::binary);
        out << "Windows Registry Editor Version 5.00\n\n"
            << Section("#1", "Birthday", "Zed", 11)      // another name at a stored key
            << Section("#2", "Birthday", "Bob", 12)      // the same entry, a new date
            << Section("#3", "Birthday", "Fair", 13)     // another type at a stored key
            << Section("#6", "Birthday", "Ann", 16)      // the entry stored at #1
            << Section("#7", "Occasion", "Picnic", 17);  // a free key
    }
    const Outcome outcome = RunCli(settings, {"import", file});
    ASSERT_EQ(outcome.Code, 0) << outcome.Err;
    // Traced against the store: #2 Bob and #6 Ann match stored entries and are updated, with Ann
    // updated at #1. #1 Zed and #3 Fair as a birthday collide with other entries and are
    // renumbered. #7 Picnic is added.
    EXPECT_EQ(outcome.Out, "1 added, 2 updated, 2 renumbered (their keys held other entries)\n");
    // The two renumbered sections land at #8 and #9, and Fair the occasion keeps its date 3.3 at
    // #3.
    const std::map<std::string, std::string> expected = {{"#1", "Ann 16.3"}, {"#2", "Bob 12.3"},
                                                         {"#3", "Fair 3.3"}, {"#7", "Picnic 17.3"},
                                                         {"#8", "Zed 11.3"}, {"#9", "Fair 13.3"}};
    EXPECT_EQ(StoredEntries(), expected);
}

// A restore makes the store equal to the file, after writing the store as it was to a private
// backup that it names.
TEST(CliTest, RestoreReplacesTheStoreAfterABackup) {
    platform::SettingsGuard settings;
    const std::string state = settings.FolderPath() + "/state";
    // The caller's XDG_STATE_HOME is saved so it can be put back, since the backup folder is
    // resolved from it.
    const char* previous = std::getenv("XDG_STATE_HOME");
    const std::optional<std::string> kept =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    {
        EntryStore store;
        SaveBirthday(store, u"#1", u"Ann", u"", 1, 3, 0, 0);
        SaveBirthday(store, u"#2", u"Bob", u"", 2, 3, 0, 0);
    }
    const std::string file = settings.FolderPath() + "/backup.reg";
    // The file taken here holds only #1 and #2, and restoring it must drop #3, added after it.
    ASSERT_EQ(RunCli(settings, {"export", file}).Code, 0);
    {
        EntryStore store;
        SaveBirthday(store, u"#3", u"Cy", u"", 3, 3, 0, 0);
    }
    // The export of the three-entry store is what the private backup must hold after the restore.
    const std::string before = RunCli(settings, {"export"}).Out;
    const Outcome outcome = RunCli(settings, {"restore", file});
    // The environment is restored before any ASSERT, so an early return cannot leak the changed
    // variable into later tests.
    if (kept) {
        setenv("XDG_STATE_HOME", kept->c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
    ASSERT_EQ(outcome.Code, 0) << outcome.Err;
    const std::map<std::string, std::string> expected = {{"#1", "Ann 1.3"}, {"#2", "Bob 2.3"}};
    EXPECT_EQ(StoredEntries(), expected);
    const std::string folder = state + "/fennimore/backups";
    std::vector<std::filesystem::path> backups;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        backups.push_back(item.path());
    // Exactly one backup file must exist; its path must be printed, its text must equal the
    // earlier export, and its mode must be 0600.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(outcome.Out.find(backups[0].string()), std::string::npos) << outcome.Out;
    EXPECT_EQ(FileText(backups[0].string()), before);
    struct stat info {};
    ASSERT_EQ(stat(backups[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Import reads a regular file or standard input only: a device or a named pipe could block or
// never end, and is refused at once.
TEST(CliTest, ImportReadsOnlyRegularFiles) {
    // Runs an import of /dev/zero and of a named pipe in child processes and expects each to be
    // refused at once with code 1.
    platform::SettingsGuard settings;
    const std::string fifo = settings.FolderPath() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        const std::string out = settings.FolderPath() + "/out.txt";
        const std::string err = settings.FolderPath() + "/err.txt";
        const pid_t pid = Start({"import", path}, out, err);
        ASSERT_GT(pid, 0);
        // Generous: the refusal is immediate; only a command that hangs comes near it.
        int status = 0;
        pid_t ended = 0;
        // Polls every 100 ms for at most 1200 rounds, about 120 seconds, before killing a child
        // that has not ended.
        for (int i = 0; i < 1200 && ended == 0; ++i) {
            ended = waitpid(pid, &status, WNOHANG);
            if (ended == 0) usleep(100 * 1000);
        }
        // A child still running is killed and reaped before the assertion, so a failing case
        // leaves no process behind.
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_NE(ended, 0) << path << " held the import up";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << path;
        EXPECT_NE(FileText(err).find("it is not a regular file"), std::string::npos) << path;
    }
    // Neither refusal may create the store.
    EXPECT_FALSE(std::filesystem::exists(settings.Path()));
}

}  // namespace
}  // namespace fen
