/*
 * Checks TellIfStoreUnreadable against store files of several kinds, each case in its own settings
 * guard. A case makes the file, or none, and takes a copy of its bytes. It then loads it with
 * EntryStore and calls the check while a MessageBoxGuard records the boxes. Each case expects a
 * true return exactly when it gives a reason, and unchanged bytes. A case with a reason must also
 * have failed to load and must have shown exactly one box with that text, caption and flags.
 */
#include "shell/store_problem.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/entry_store.h"
#include "testing/settings_guard.h"
#include "testing/store_sql.h"
#include "testing/window/test_seams.h"

namespace fen {
namespace {

// This writes through its own EntryStore, so the store file exists with sound tables before the
// window's store is loaded.
void SaveOneEntry() {
    EntryStore writer;
    ReminderEntry* ann = writer.CreateBirthday();
    ann->SetBirthday(u"Ann", u"Lee", 20, 3, 1980, true, false);
    ASSERT_TRUE(writer.SaveEntry(ann));
}

std::string Bytes(const std::string& path) {
    // is_regular_file follows links. A missing path, a link to nothing and a folder therefore all
    // give the same placeholder, both before the call and after it.
    if (!std::filesystem::is_regular_file(path)) return "(not a file)";
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A store that exists but cannot be read is told once at start, with the reason and the path,
// and the file keeps every byte; a store that is sound or not there yet is no news.
TEST(StoreProblemTest, AnUnreadableStoreIsToldWithItsReasonAndLeftAlone) {
    struct Case {
        const char* Name;
        std::function<void(const std::string& path)> Make;
        const char* Reason;  // nullptr: no message
    };
    const std::vector<Case> cases = {
        {"no store yet", [](const std::string&) {}, nullptr},
        {"a sound store", [](const std::string&) { SaveOneEntry(); }, nullptr},
        {"another program's text file",
         [](const std::string& path) { std::ofstream(path) << "somebody's notes\n"; },
         "is not a Fennimore settings store (it is not a database file); it was left untouched"},
        {"another program's database",
         [](const std::string& path) {
             // Each statement is expected to give an empty answer from RunStoreSql.
             EXPECT_EQ(platform::RunStoreSql(path, "CREATE TABLE notes(text)"), "");
         },
         "is not a Fennimore settings store (a database of another program); it was left "
         "untouched"},
        {"our marks with the values gone",
         [](const std::string& path) {
             SaveOneEntry();
             // Dropping the packed column keeps the store's own tables but takes away the values
             // behind them.
             EXPECT_EQ(platform::RunStoreSql(path, "ALTER TABLE keys DROP COLUMN packed"), "");
         },
         "is a Fennimore settings store whose tables are damaged (no such column: packed); it "
         "was left untouched"},
        {"a link to nothing",
         [](const std::string& path) {
             // The link points at a path that does not exist, so the store's path itself resolves
             // to nothing.
             std::filesystem::create_symlink("/nonexistent/settings.sqlite3", path);
         },
         "is a symbolic link to /nonexistent/settings.sqlite3, which does not exist"},
        {"a folder in its place",
         [](const std::string& path) { std::filesystem::create_directory(path); },
         "is not a Fennimore settings store (not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::SettingsGuard settings;
        c.Make(settings.Path());
        const std::string before = Bytes(settings.Path());
        EntryStore store;
        const bool loaded = store.LoadAll();
        platform::MessageBoxGuard boxes;
        EXPECT_EQ(TellIfStoreUnreadable(platform::WindowHandle::None, loaded), c.Reason != nullptr);
        EXPECT_EQ(Bytes(settings.Path()), before);
        if (!c.Reason) {
            EXPECT_TRUE(boxes.Shown.empty());
            continue;
        }
        // A store that was told about must also have failed to load; the check never overrules a
        // successful load.
        EXPECT_FALSE(loaded);
        ASSERT_EQ(boxes.Shown.size(), 1u);
        const std::string text = WideString(boxes.Shown[0].Text).ToUtf8();
        // The detail begins with the store's path, so the text reads "<path> <reason>." after the
        // blank line.
        EXPECT_EQ(text, "Your reminders could not be read, so the list is empty.\n\n" +
                            settings.Path() + " " + c.Reason + ".");
        EXPECT_EQ(boxes.Shown[0].Caption, u"Fennimore");
        EXPECT_EQ(boxes.Shown[0].Flags, 48u);
    }
}

}  // namespace
}  // namespace fen
