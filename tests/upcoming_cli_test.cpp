// fennimore-cli upcoming, upcoming --notify and export-ics, run as the real program on a
// fixture store, with the date fixed by faketime and, for notifications, a private session
// bus with a notification service of our own that records what it receives.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/entry_store.h"
#include "data/reminder_entry.h"
#include "testing/clock_guards.h"
#include "testing/settings_guard.h"
#include "platform/settings/settings_store.h"

namespace fen {
namespace {

// Upper bound for one run in RunCli's event loop; when the 60 seconds pass first, the loop quits,
// the child is killed and the run is reported as not finished.
constexpr int ProcessTimeoutMs = 60000;

// ExitCode stays -1 when the program could not be run, did not finish or did not exit normally, so
// it never equals the 0, 1 or 2 the tests expect; Out and Err hold the whole of standard output
// and standard error.
struct RunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// The multi-threaded libfaketime, as the faketime wrapper's -m option would preload it.
std::string FakeTimeLibrary() {
    // The error_code overloads keep a missing /usr/lib or an unreadable entry from throwing; if
    // nothing is found the result is empty, which RunCli reports as a test failure.
    std::error_code error;
    // Looks exactly one folder below /usr/lib, such as a per-architecture folder, for
    // faketime/libfaketimeMT.so.1 and takes the first hit in directory order.
    for (const auto& folder : std::filesystem::directory_iterator("/usr/lib", error)) {
        const std::filesystem::path candidate = folder.path() / "faketime" / "libfaketimeMT.so.1";
        if (std::filesystem::exists(candidate, error)) return candidate.string();
    }
    return {};
}

// Runs fennimore-cli on the given local date (noon) with the test's own environment plus the
// changes given.
RunResult RunCli(const QStringList& args, const char* date,
                 const std::vector<std::pair<QString, std::optional<QString>>>& changes = {}) {
    // Starts from the test's whole environment, so every variable not named in changes reaches the
    // child as it is.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // faketime's library is preloaded straight into the companion, so the sanitizer runtime
    // cannot come first; timeouts keep the real monotonic clock. (The faketime wrapper would
    // stand between, and its named semaphore, left behind by a killed wrapper of the same
    // process id, makes it refuse to start.)
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    env.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
    env.insert("LD_PRELOAD", FEN_LIBFAKETIME);
    // With the leading "@", libfaketime starts the clock at that instant and lets it run on; noon
    // leaves the whole run on the given date.
    env.insert("FAKETIME", QStringLiteral("@%1 12:00:00").arg(date));
    // A value sets or replaces the variable; std::nullopt removes it, as the notification tests do
    // with DISPLAY and DBUS_SESSION_BUS_ADDRESS.
    for (const auto& [name, value] : changes) {
        if (value) {
            env.insert(name, *value);
        } else {
            env.remove(name);
        }
    }
    // QEventLoop below needs an application object; CliTestBase provides one for every test, and
    // returning {} leaves ExitCode at -1.
    if (!QCoreApplication::instance()) {
        ADD_FAILURE() << "RunCli needs an application object for its event loop";
        return {};
    }
    // The library is preloaded straight into the program: the faketime wrapper keeps a shared
    // memory file per process id that a killed run leaves behind, and a later process that gets
    // the same id then fails to start.
    const std::string library = FakeTimeLibrary();
    if (library.empty()) {
        ADD_FAILURE() << "libfaketime is not installed";
        return {};
    }
    env.insert("LD_PRELOAD", QString::fromStdString(library));
    env.insert("FAKETIME", QStringLiteral("@%1 12:00:00").arg(date));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(FEN_CLI_PATH);
    process.setArguments(args);
    // Wait in an event loop, so that a notification service in this process can answer.
    QEventLoop loop;
    // The loop quits on whichever comes first: the program finishing, a process error such as
    // failing to start, or the timeout below.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(ProcessTimeoutMs, &loop, &QEventLoop::quit);
    process.start();
    // Running the loop, not waitForFinished, lets this thread handle D-Bus calls to a
    // NotificationStandIn registered in the test while the child waits for its replies.
    loop.exec();
    RunResult result;
    // Still running here means the timeout ended the loop; the child is killed and reaped before
    // the QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "fennimore-cli did not finish";
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // QProcess keeps the child's output buffered until it is read, so reading once after the exit
    // yields all of it.
    result.Out = process.readAllStandardOutput().toStdString();
    result.Err = process.readAllStandardError().toStdString();
    return result;
}

// Opens the application key for the current user and writes the value as a 4-byte number, or
// deletes it when absent, so an empty field means the program falls back to its default; an ASSERT
// here returns from this helper only, not from the test.
void WriteSetting(std::u16string_view name, std::optional<int32_t> value) {
    platform::SettingsKey key = 0;
    ASSERT_EQ(platform::CreateSettingsKey(platform::SettingsCurrentUser, ApplicationKey,
                                          platform::SettingsAccessAll, key),
              platform::SettingsStatus::Ok);
    if (value) {
        platform::WriteSettingsValue(key, name, platform::SettingsTypeNumber, &*value, 4);
    } else {
        platform::DeleteSettingsValue(key, name);
    }
    ASSERT_EQ(platform::CloseSettingsKey(key), platform::SettingsStatus::Ok);
}

// Brace order in the tests is {DisplayPeriod, CardReminderPeriod, GiftReminderPeriod,
// AlwaysDisplayNext}; {13, 8, 6, 0} means display 13 days, card 8, gift 6, next-entry fallback
// off.
struct Settings {
    std::optional<int32_t> DisplayPeriod, CardReminderPeriod, GiftReminderPeriod, AlwaysDisplayNext;
};

// All four are written on every call, deleting the absent ones, so a case sees exactly its own
// settings and nothing left by the case before.
void WriteSettings(const Settings& s) {
    WriteSetting(u"DisplayPeriod", s.DisplayPeriod);
    WriteSetting(u"CardReminderPeriod", s.CardReminderPeriod);
    WriteSetting(u"GiftReminderPeriod", s.GiftReminderPeriod);
    WriteSetting(u"AlwaysDisplayNext", s.AlwaysDisplayNext);
}

// A year of 0 gives an entry without age: Bob's line reads "Birthday in 8 days" and his JSON years
// is null; card and gift decide whether Card reminder and Gift reminder lines can appear for the
// entry.
void SaveBirthday(EntryStore& store, const char* first, const char* last, int32_t day,
                  int32_t month, int32_t year, bool card, bool gift) {
    ReminderEntry* entry = store.CreateBirthday();
    entry->SetBirthday(WideString::FromUtf8(first), WideString::FromUtf8(last), day, month, year,
                       card, gift);
    ASSERT_TRUE(store.SaveEntry(entry));
}

// period is how many days ahead the task line appears: Wedding and Trip both use 14, so on
// 2026-03-10 only Wedding (14 days) has its task listed, and on 2026-03-11 Trip (then 14 days)
// joins it.
void SaveOccasion(EntryStore& store, const char* description, int32_t day, int32_t month,
                  int32_t year, bool task, int32_t period, const char* taskText) {
    ReminderEntry* entry = store.CreateOccasion();
    entry->SetOccasion(WideString::FromUtf8(description), day, month, year, task, period,
                       WideString::FromUtf8(taskText));
    ASSERT_TRUE(store.SaveEntry(entry));
}

// Reads the file as raw bytes, without newline translation, so CRLF line ends and the exact
// foreign store text compare byte for byte.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every test runs the program from an event loop, which needs an application object.
class CliTestBase : public ::testing::Test {
protected:
    // Argc and Argv are declared before App so they are initialized first; QCoreApplication keeps
    // referring to argc and argv, and members of the same object live exactly as long as it does.
    int Argc = 1;
    char Name[16] = "upcoming_test";
    char* Argv[2] = {Name, nullptr};
    QCoreApplication App{Argc, Argv};
};

class UpcomingCliTest : public CliTestBase {
protected:
    // Store is a member, so it is constructed before SetUp runs and is in place when the entries
    // are saved; the entries get keys #1 to #5 in the order saved, as the tests' JSON and UID
    // checks rely on.
    void SetUp() override {
        // Today as the child sees it, so that the store's own computations agree.
        platform::TodayGuard today(2026, 3, 10);
        EntryStore store;
        SaveBirthday(store, "Ann", "Lee", 17, 3, 1990, true, true);           // #1, 7 days ahead
        SaveBirthday(store, "Bob", "Day", 18, 3, 0, true, false);             // #2, 8 days
        SaveOccasion(store, "Wedding", 24, 3, 2016, true, 14, "Book table");  // #3, 14 days
        SaveOccasion(store, "Trip", 25, 3, 0, true, 14, "Pack");              // #4, 15 days
        SaveBirthday(store, "Far", "Away", 1, 9, 1980, true, true);           // #5
    }
    platform::SettingsGuard Store;
};

TEST_F(UpcomingCliTest, DisplayPeriodAndLeadTimesOnAFixtureStore) {
    struct Case {
        const char* name;
        const char* date;
        Settings settings;
        QStringList args;
        std::string want;
    };
    // Worked from the defaults case: Ann 7, Bob 8 and Wedding 14 days are listed but Trip at 15 is
    // not, Ann alone gets card and gift lines, and the task line follows Wedding's own period, so
    // it still shows with a display period of 1 or 6.
    const Case cases[] = {
        {"defaults when the settings are absent: the period's edge and each lead time",
         "2026-03-10",
         {},
         {"upcoming"},
         "Ann Lee: 36 in 7 days\n"
         "Bob Day: Birthday in 8 days\n"
         "Wedding: 10 years in 14 days\n"
         "Card reminder: Ann Lee, 36 in 7 days\n"
         "Gift reminder: Ann Lee, 36 in 7 days\n"
         "Task: Book table (Wedding, 10 years in 14 days)\n"},
        {"tab-separated",
         "2026-03-10",
         {},
         {"upcoming", "--format=tsv"},
         "Upcoming\t#1\tAnn Lee\t7\t36 in 7 days\t\n"
         "Upcoming\t#2\tBob Day\t8\tBirthday in 8 days\t\n"
         "Upcoming\t#3\tWedding\t14\t10 years in 14 days\t\n"
         "Card reminder\t#1\tAnn Lee\t7\t36 in 7 days\t\n"
         "Gift reminder\t#1\tAnn Lee\t7\t36 in 7 days\t\n"
         "Task\t#3\tWedding\t14\t10 years in 14 days\tBook table\n"},
        {"card at 8 reaches Bob; gift at 6 misses Ann by a day",
         "2026-03-10",
         {13, 8, 6, 0},
         {"upcoming"},
         "Ann Lee: 36 in 7 days\n"
         "Bob Day: Birthday in 8 days\n"
         "Card reminder: Ann Lee, 36 in 7 days\n"
         "Card reminder: Bob Day, Birthday in 8 days\n"
         "Task: Book table (Wedding, 10 years in 14 days)\n"},
        {"none within the period: AlwaysDisplayNext shows the next",
         "2026-03-10",
         {6, 7, 7, 1},
         {"upcoming"},
         "Ann Lee: 36 in 7 days\n"
         "Card reminder: Ann Lee, 36 in 7 days\n"
         "Gift reminder: Ann Lee, 36 in 7 days\n"
         "Task: Book table (Wedding, 10 years in 14 days)\n"},
        {"none within the period and AlwaysDisplayNext off",
         "2026-03-10",
         {6, 6, 6, 0},
         {"upcoming"},
         "Task: Book table (Wedding, 10 years in 14 days)\n"},
        {"nothing due: no output", "2026-03-01", {6, 6, 6, 0}, {"upcoming"}, ""},
        {"the next day moves every count",
         "2026-03-11",
         {1, 6, 6, 0},
         {"upcoming"},
         "Card reminder: Ann Lee, 36 in 6 days\n"
         "Gift reminder: Ann Lee, 36 in 6 days\n"
         "Task: Book table (Wedding, 10 years in 13 days)\n"
         "Task: Pack (Trip, 14 days to go)\n"},
    };
    // EXPECT rather than ASSERT lets every case run after one fails, and each case's name tags its
    // failures; the settings are rewritten just before each run.
    for (const Case& c : cases) {
        WriteSettings(c.settings);
        const RunResult run = RunCli(c.args, c.date);
        EXPECT_EQ(run.ExitCode, 0) << c.name << "\n" << run.Err;
        EXPECT_EQ(run.Out, c.want) << c.name;
        EXPECT_EQ(run.Err, "") << c.name;
    }
}

// Usage errors (an unknown option, two output files) exit with 2, a failure while working (an
// unwritable path) with 1; either way standard output stays empty and the message names what went
// wrong.
TEST_F(UpcomingCliTest, FailuresAreReported) {
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        std::string errorPart;
    };
    const Case cases[] = {
        {"unknown argument", {"upcoming", "--soon"}, 2, "--soon"},
        {"export into a missing folder",
         {"export-ics", "/nonexistent/folder/r.ics"},
         1,
         "/nonexistent/folder/r.ics"},
        {"export with two files", {"export-ics", "a.ics", "b.ics"}, 2, "usage"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunCli(c.args, "2026-03-10");
        EXPECT_EQ(run.ExitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.Out, "") << c.name;
        EXPECT_NE(run.Err.find(c.errorPart), std::string::npos) << c.name << "\n" << run.Err;
    }
}

// The store file is replaced by text the program cannot read; both commands must exit with 1, name
// the store's path, and leave its bytes exactly as written.
TEST_F(UpcomingCliTest, AStoreThatCannotBeReadIsReportedAndLeftAlone) {
    const std::string foreign = "not a store of ours\n";
    std::ofstream(Store.Path(), std::ios::binary | std::ios::trunc) << foreign;
    for (const char* command : {"upcoming", "export-ics"}) {
        const RunResult run = RunCli({command}, "2026-03-10");
        EXPECT_EQ(run.ExitCode, 1) << command;
        EXPECT_EQ(run.Out, "") << command;
        EXPECT_NE(run.Err.find(Store.Path()), std::string::npos) << command << "\n" << run.Err;
    }
    EXPECT_EQ(ReadFile(Store.Path()), foreign);
}

// Both the file and standard output must hold one calendar with CRLF line ends and five events,
// one per entry, including Far Away, which lies outside every reminder period.
TEST_F(UpcomingCliTest, ExportsEveryEntryToAFileOrStandardOutput) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("reminders.ics").toStdString();
    const RunResult toFile = RunCli({"export-ics", QString::fromStdString(path)}, "2026-03-10");
    ASSERT_EQ(toFile.ExitCode, 0) << toFile.Err;
    EXPECT_EQ(toFile.Out, "");
    const std::string ics = ReadFile(path);
    const RunResult toOut = RunCli({"export-ics"}, "2026-03-10");
    ASSERT_EQ(toOut.ExitCode, 0) << toOut.Err;

    for (const std::string& text : {ics, toOut.Out}) {
        EXPECT_TRUE(text.starts_with("BEGIN:VCALENDAR\r\n"));
        EXPECT_TRUE(text.ends_with("END:VCALENDAR\r\n"));
        size_t events = 0;
        // Advancing one past each match starts the next search after it, so a match is never
        // counted twice.
        for (size_t at = 0; (at = text.find("BEGIN:VEVENT\r\n", at)) != std::string::npos; ++at)
            ++events;
        EXPECT_EQ(events, 5u);
    }
    EXPECT_NE(ics.find("SUMMARY:Ann Lee (*1990)\r\n"), std::string::npos);
}

// Each event's UID by its title without a birth year, from an export of the store in use.
std::map<std::string, std::string> UidsBySummary() {
    const RunResult run = RunCli({"export-ics"}, "2026-03-10");
    // EXPECT, not ASSERT, because gtest's ASSERT macros can only be used in functions returning
    // void.
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    std::map<std::string, std::string> uids;
    std::string uid;
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
        // getline splits on "\n" only, so the "\r" of each CRLF is dropped here before the
        // prefixes are checked.
        if (line.ends_with('\r')) line.pop_back();
        if (line.starts_with("UID:")) uid = line.substr(4);
        if (!line.starts_with("SUMMARY:")) continue;
        std::string name = line.substr(8);
        if (const size_t year = name.find(" (*"); year != std::string::npos) name.resize(year);
        uids[name] = uid;
    }
    return uids;
}

TEST_F(UpcomingCliTest, CalendarUidsAreStableUniqueAndNeverPassToAnotherEntry) {
    const auto first = UidsBySummary();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(UidsBySummary(), first) << "a second export keeps every UID";

    // The same entries in another person's store.
    std::map<std::string, std::string> other;
    {
        // While otherStore lives the saves and the export use it, which the size-2 check below
        // confirms; Ann and Bob there again hold keys #1 and #2, so differing UIDs show the UID is
        // not made from key and name alone.
        platform::SettingsGuard otherStore;
        platform::TodayGuard today(2026, 3, 10);
        EntryStore store;
        SaveBirthday(store, "Ann", "Lee", 17, 3, 1990, true, true);
        SaveBirthday(store, "Bob", "Day", 18, 3, 0, true, false);
        other = UidsBySummary();
    }
    ASSERT_EQ(other.size(), 2u);
    for (const auto& [summary, uid] : first) {
        for (const auto& [otherSummary, otherUid] : other)
            EXPECT_NE(uid, otherUid) << summary << " and " << otherSummary;
    }

    // Far Away (#5, the highest key) deleted; a new birthday takes the key #5 again.
    {
        platform::TodayGuard today(2026, 3, 10);
        EntryStore store;
        store.LoadAll();
        // far points into store, so it is used only while store is alive.
        const ReminderEntry* far = nullptr;
        for (int32_t i = 0; i < store.Count(); ++i) {
            if (store.At(i)->FirstName.ToUtf8() == "Far") far = store.At(i);
        }
        ASSERT_NE(far, nullptr);
        ASSERT_TRUE(store.DeleteEntry(far));
        // A separate EntryStore loaded after the delete sees the store without Far Away, and the
        // new birthday it saves must take #5 again.
        EntryStore fresh;
        fresh.LoadAll();
        SaveBirthday(fresh, "New", "Comer", 2, 9, 1985, false, false);
        ASSERT_EQ(fresh.At(fresh.Count() - 1)->EntryKey.ToUtf8(), "#5");
    }
    // Every entry kept keeps its UID, and New Comer's UID differs from all the first UIDs,
    // including Far Away's, even though it took Far Away's key.
    const auto after = UidsBySummary();
    ASSERT_EQ(after.count("New Comer"), 1u);
    for (const auto& [summary, uid] : first) {
        if (summary != "Far Away") {
            EXPECT_EQ(after.at(summary), uid) << summary;
        }
        EXPECT_NE(after.at("New Comer"), uid) << summary;
    }
}

// The same question asked either way gives the same answer; JSON reads with a real parser.
TEST_F(UpcomingCliTest, OptionValuesEitherWayAndJsonWithTypedFields) {
    EXPECT_EQ(RunCli({"upcoming", "--format", "tsv"}, "2026-03-10").Out,
              RunCli({"upcoming", "--format=tsv"}, "2026-03-10").Out);

    // The JSON items are the six of the default tsv case, in the same order: index 0 is Ann's
    // Upcoming item and index 5 the Wedding task.
    const RunResult upcoming = RunCli({"upcoming", "--format", "json"}, "2026-03-10");
    ASSERT_EQ(upcoming.ExitCode, 0) << upcoming.Err;
    QJsonParseError error{};
    const QJsonDocument items =
        QJsonDocument::fromJson(QByteArray::fromStdString(upcoming.Out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << upcoming.Out;
    ASSERT_EQ(items.array().size(), 6);
    const QJsonObject ann = items.array()[0].toObject();
    EXPECT_EQ(ann["kind"].toString(), "Upcoming");
    EXPECT_EQ(ann["key"].toString(), "#1");
    EXPECT_EQ(ann["name"].toString(), "Ann Lee");
    // toInt(-1) turns a missing or non-numeric days field into -1, so a quoted number fails too.
    EXPECT_EQ(ann["days"].toInt(-1), 7);
    EXPECT_EQ(ann["phrase"].toString(), "36 in 7 days");
    EXPECT_TRUE(ann["task"].isNull());
    const QJsonObject task = items.array()[5].toObject();
    EXPECT_EQ(task["kind"].toString(), "Task");
    EXPECT_EQ(task["task"].toString(), "Book table");

    // --by-name sorts the five entries by name: Ann, Bob, Far, Trip, Wedding; Far Away's 175 days
    // count 21 to the end of March plus April through August (153) plus one day to 1 September,
    // and 46 years is 2026 minus 1980.
    const RunResult list = RunCli({"list", "--format", "json", "--by-name"}, "2026-03-10");
    ASSERT_EQ(list.ExitCode, 0) << list.Err;
    const QJsonDocument entries =
        QJsonDocument::fromJson(QByteArray::fromStdString(list.Out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << list.Out;
    ASSERT_EQ(entries.array().size(), 5);
    struct Want {
        const char* name;
        const char* type;
        int days;
        QJsonValue years;
        bool card, gift, task;
    };
    const Want wants[] = {
        {"Ann Lee", "birthday", 7, 36, true, true, false},
        {"Bob Day", "birthday", 8, QJsonValue(), true, false, false},
        {"Far Away", "birthday", 175, 46, true, true, false},
        {"Trip", "occasion", 15, QJsonValue(), false, false, true},
        {"Wedding", "occasion", 14, 10, false, false, true},
    };
    for (int i = 0; i < 5; ++i) {
        const QJsonObject entry = entries.array()[i].toObject();
        const Want& want = wants[i];
        EXPECT_EQ(entry["name"].toString(), want.name);
        EXPECT_EQ(entry["type"].toString(), want.type) << want.name;
        EXPECT_EQ(entry["days"].toInt(-1), want.days) << want.name;
        // Comparing QJsonValue checks the type as well: 36 must be a number, and a missing key
        // (undefined) does not equal the null wanted for entries without a year.
        EXPECT_EQ(entry["years"], want.years) << want.name;
        EXPECT_EQ(entry["card"], QJsonValue(want.card)) << want.name;
        EXPECT_EQ(entry["gift"], QJsonValue(want.gift)) << want.name;
        EXPECT_EQ(entry["task"], QJsonValue(want.task)) << want.name;
        EXPECT_TRUE(entry["key"].isString() && entry["date"].isString() &&
                    entry["phrase"].isString())
            << want.name;
    }
}

// A stand-in for the desktop's notification service that records every notification.
class NotificationStandIn : public QDBusVirtualObject {
public:
    // BodyMarkup decides whether GetCapabilities advertises "body-markup", which decides whether
    // the program escapes the bodies it sends.
    explicit NotificationStandIn(bool bodyMarkup) : BodyMarkup(bodyMarkup) {}

    QString introspect(const QString&) const override { return {}; }

    // Handles only GetCapabilities and Notify on the notifications interface and returns false for
    // anything else; a Notify without exactly 8 arguments is not recorded.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QStringLiteral("org.freedesktop.Notifications")) return false;
        if (message.member() == QStringLiteral("GetCapabilities")) {
            QStringList capabilities{"body"};
            if (BodyMarkup) capabilities << "body-markup";
            return connection.send(message.createReply(QVariant(capabilities)));
        }
        if (message.member() == QStringLiteral("Notify")) {
            const QVariantList args = message.arguments();
            if (args.size() != 8) return false;
            AppNames.push_back(args[0].toString().toStdString());
            Icons.push_back(args[2].toString().toStdString());
            // The actions list alternates identifier and label, so joining with "|" turns it into
            // "default|Open Fennimore" for one action.
            Actions.push_back(args[5].toStringList().join(u'|').toStdString());
            // The hints dictionary arrives as a QDBusArgument and needs qdbus_cast to become a
            // map; urgency 1 is the normal level.
            const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
            Hints.push_back("desktop-entry=" + hints.value("desktop-entry").toString().toStdString() +
                            " urgency=" + std::to_string(hints.value("urgency").toInt()));
            Received.emplace_back(args[3].toString().toStdString(),
                                  args[4].toString().toStdString());
            // The reply's id is the number of notifications received so far, so the first gets 1.
            return connection.send(
                message.createReply(QVariant::fromValue(static_cast<uint32_t>(Received.size()))));
        }
        return false;
    }

    // The five vectors grow together, one element per recorded Notify call, so their sizes show
    // how many notifications arrived.
    bool BodyMarkup;
    std::vector<std::string> AppNames;
    std::vector<std::string> Icons;
    std::vector<std::string> Actions;
    std::vector<std::string> Hints;
    std::vector<std::pair<std::string, std::string>> Received;  // summary, body
};

// A session bus of the test's own: dbus-daemon with a configuration that starts no services.
class PrivateBus {
public:
    // The configuration makes a session bus listening on a socket inside Folder, allowing any
    // connection to own names and send anywhere, and names no service folder, so nothing is
    // started on demand.
    PrivateBus() {
        const QString config = Folder.filePath("bus.conf");
        std::ofstream(config.toStdString())
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << Folder.filePath("bus").toStdString()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        Daemon.setProgram("dbus-daemon");
        // --nofork keeps the daemon as this child so terminate reaches it, and --print-address=1
        // writes the bus address as the first line on standard output.
        Daemon.setArguments({"--config-file=" + config, "--nofork", "--print-address=1"});
        Daemon.start();
        // If the daemon does not start or prints nothing within 10 seconds, Address stays empty,
        // which every test checks before going on.
        if (!Daemon.waitForStarted() || !Daemon.waitForReadyRead(10000)) return;
        Address = QString::fromUtf8(Daemon.readLine()).trimmed();
    }
    // The named connection is closed before the daemon is stopped; the daemon gets 5 seconds to
    // end after terminate before it is killed.
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(ConnectionName);
        Daemon.terminate();
        if (!Daemon.waitForFinished(5000)) Daemon.kill();
        Daemon.waitForFinished();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Puts the stand-in on the bus under the service's well-known name.
    bool Serve(NotificationStandIn& standIn) {
        // The object is registered before the well-known name is taken, so a client that finds the
        // name also finds the object; false if the connection or either registration fails.
        QDBusConnection bus = QDBusConnection::connectToBus(Address, ConnectionName);
        return bus.isConnected() &&
               bus.registerVirtualObject("/org/freedesktop/Notifications", &standIn) &&
               bus.registerService("org.freedesktop.Notifications");
    }

    QTemporaryDir Folder;
    QProcess Daemon;
    QString Address;
    const QString ConnectionName = "notification-stand-in";
};

class UpcomingNotifyTest : public CliTestBase {
protected:
    // Ann is due today, the occasion tomorrow with a task 7 days ahead, and Far Away far off; the
    // "&" and "<card>" show which parts the program escapes.
    void SetUp() override {
        platform::TodayGuard today(2026, 3, 10);
        EntryStore store;
        SaveBirthday(store, "Ann", "Lee", 10, 3, 1990, true, true);                // today
        SaveOccasion(store, "Smith & Jones", 11, 3, 2016, true, 7, "Buy <card>");  // tomorrow
        SaveBirthday(store, "Far", "Away", 1, 9, 1980, true, true);
    }

    // The child reaches only the private bus, writes its record of what was shown under the State
    // folder, and runs without DISPLAY.
    RunResult Notify(const char* date, const QString& busAddress,
                     const QString& option = "--notify=each") {
        return RunCli({"upcoming", option}, date,
                      {{"DBUS_SESSION_BUS_ADDRESS", busAddress},
                       {"XDG_STATE_HOME", State.path()},
                       {"DISPLAY", std::nullopt}});
    }

    platform::SettingsGuard Store;
    QTemporaryDir State;
};

using Notifications = std::vector<std::pair<std::string, std::string>>;

TEST_F(UpcomingNotifyTest, ShowsEachItemOncePerDay) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address.isEmpty()) << "dbus-daemon did not start";
    NotificationStandIn standIn(/*bodyMarkup=*/true);
    ASSERT_TRUE(bus.Serve(standIn));

    // Five notifications on the first run: Ann's birthday, the occasion, card and gift for Ann and
    // the task; summaries go out as they are, while the body's "&" is escaped.
    const RunResult first = Notify("2026-03-10", bus.Address);
    EXPECT_EQ(first.ExitCode, 0) << first.Err;
    EXPECT_EQ(first.Out, "");
    // The service reads bodies as markup, so the occasion's "&" reaches it escaped.
    EXPECT_EQ(standIn.Received,
              (Notifications{{"Ann Lee", "36 today"},
                             {"Smith & Jones", "10 years tomorrow"},
                             {"Card reminder: Ann Lee", "36 today"},
                             {"Gift reminder: Ann Lee", "36 today"},
                             {"Task: Buy <card>", "Smith &amp; Jones, 10 years tomorrow"}}));
    EXPECT_EQ(standIn.AppNames.front(), "Fennimore");
    // The record starts with the day it was written for, 2026-03-10.
    EXPECT_TRUE(
        ReadFile(State.filePath("fennimore/notified").toStdString()).starts_with("2026-03-10\n"));

    // Again the same day: only what is new since.
    standIn.Received.clear();
    {
        platform::TodayGuard today(2026, 3, 10);
        EntryStore store;
        SaveBirthday(store, "Bob", "Day", 12, 3, 0, false, false);
    }
    // Only Bob's new item is sent; the five items already recorded for this day are not repeated.
    const RunResult second = Notify("2026-03-10", bus.Address);
    EXPECT_EQ(second.ExitCode, 0) << second.Err;
    EXPECT_EQ(standIn.Received, (Notifications{{"Bob Day", "Birthday in 2 days"}}));

    // The next day the counts have moved, and so the items are new.
    standIn.Received.clear();
    // Ann's birthday was 2026-03-10, so on the next day it lies a year off and none of her items
    // are due.
    const RunResult third = Notify("2026-03-11", bus.Address);
    EXPECT_EQ(third.ExitCode, 0) << third.Err;
    EXPECT_EQ(standIn.Received,
              (Notifications{{"Smith & Jones", "10 years today"},
                             {"Bob Day", "Birthday tomorrow"},
                             {"Task: Buy <card>", "Smith &amp; Jones, 10 years today"}}));
}

TEST_F(UpcomingNotifyTest, OneSummaryADayWithTheProgramsIconEntryAndDefaultAction) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address.isEmpty()) << "dbus-daemon did not start";
    NotificationStandIn standIn(/*bodyMarkup=*/true);
    ASSERT_TRUE(bus.Serve(standIn));
    {
        platform::TodayGuard today(2026, 3, 10);
        EntryStore store;
        SaveBirthday(store, "Bob", "Day", 12, 3, 0, false, false);
    }

    const RunResult first = Notify("2026-03-10", bus.Address, "--notify");
    EXPECT_EQ(first.ExitCode, 0) << first.Err;
    // Six items make one notification: the first four lines are listed and the remaining card,
    // gift and task items are counted as "and 2 more", with the occasion's "&" escaped in the
    // body.
    EXPECT_EQ(standIn.Received,
              (Notifications{{"6 reminders",
                              "Ann Lee: 36 today\n"
                              "Smith &amp; Jones: 10 years tomorrow\n"
                              "Bob Day: Birthday in 2 days\n"
                              "Card reminder: Ann Lee, 36 today\n"
                              "and 2 more"}}));
    // One element in each vector shows exactly one Notify call was made for the summary.
    EXPECT_EQ(standIn.Icons, (std::vector<std::string>{"fennimore"}));
    EXPECT_EQ(standIn.Actions, (std::vector<std::string>{"default|Open Fennimore"}));
    EXPECT_EQ(standIn.Hints, (std::vector<std::string>{"desktop-entry=fennimore urgency=1"}));

    // The summary stood for every item: the same day repeats none, in either form.
    standIn.Received.clear();
    // Neither form repeats anything on the same day, because the summary recorded all six items as
    // shown.
    EXPECT_EQ(Notify("2026-03-10", bus.Address, "--notify").ExitCode, 0);
    EXPECT_EQ(Notify("2026-03-10", bus.Address, "--notify=each").ExitCode, 0);
    EXPECT_EQ(standIn.Received, Notifications{});

    // One new item alone is shown as itself.
    {
        platform::TodayGuard today(2026, 3, 10);
        EntryStore store;
        SaveBirthday(store, "Cy", "Dee", 13, 3, 0, false, false);
    }
    // With a single new item there is no "1 reminders" summary; the item is sent as its own
    // notification.
    EXPECT_EQ(Notify("2026-03-10", bus.Address, "--notify").ExitCode, 0);
    EXPECT_EQ(standIn.Received, (Notifications{{"Cy Dee", "Birthday in 3 days"}}));

    // An unknown --notify value is a usage error and exits with 2.
    const RunResult wrong = Notify("2026-03-10", bus.Address, "--notify=all");
    EXPECT_EQ(wrong.ExitCode, 2);
}

TEST_F(UpcomingNotifyTest, PlainBodiesWhenTheServiceTakesNoMarkup) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address.isEmpty()) << "dbus-daemon did not start";
    NotificationStandIn standIn(/*bodyMarkup=*/false);
    ASSERT_TRUE(bus.Serve(standIn));
    const RunResult run = Notify("2026-03-10", bus.Address);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // Same five items as in ShowsEachItemOncePerDay; the last is the task, whose body now keeps
    // its plain "&".
    ASSERT_EQ(standIn.Received.size(), 5u);
    EXPECT_EQ(standIn.Received.back().second, "Smith & Jones, 10 years tomorrow");
}

TEST_F(UpcomingNotifyTest, FailsClearlyWithoutBusOrService) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address.isEmpty()) << "dbus-daemon did not start";
    QTemporaryDir emptyRuntime;

    // The bus is up, but nothing owns the notifications name, so the program exits with 1 and says
    // so.
    const RunResult noService = Notify("2026-03-10", bus.Address);
    EXPECT_EQ(noService.ExitCode, 1);
    EXPECT_NE(noService.Err.find("No desktop notification service"), std::string::npos)
        << noService.Err;

    // With no bus address, no DISPLAY and an empty XDG_RUNTIME_DIR, the child has no session bus
    // to find and exits with 1.
    const RunResult noBus = RunCli({"upcoming", "--notify"}, "2026-03-10",
                                   {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                                    {"DISPLAY", std::nullopt},
                                    {"XDG_RUNTIME_DIR", emptyRuntime.path()},
                                    {"XDG_STATE_HOME", State.path()}});
    EXPECT_EQ(noBus.ExitCode, 1);
    EXPECT_NE(noBus.Err.find("No session bus"), std::string::npos) << noBus.Err;

    // Nothing was shown, so nothing is recorded as shown.
    EXPECT_FALSE(QFile::exists(State.filePath("fennimore/notified")));
}

TEST_F(UpcomingNotifyTest, NothingDueNeedsNoBus) {
    // All periods 0 and the fallback off, on 2026-06-01: Ann and the occasion are months past, Far
    // Away is 92 days ahead, so nothing is due.
    WriteSettings({0, 0, 0, 0});
    const RunResult run =
        RunCli({"upcoming", "--notify"}, "2026-06-01",
               {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"XDG_STATE_HOME", State.path()}});
    // No bus address is given, yet the run succeeds silently, so with nothing to show the program
    // never looks for a bus.
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out + run.Err, "");
}

}  // namespace
}  // namespace fen
