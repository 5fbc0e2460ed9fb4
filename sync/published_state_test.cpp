/*
 * Tests the state file's path derivation, a save-and-load round trip with its file modes, and
 * Load's refusal of damaged records, all inside the XDG_STATE_HOME the test program sets.
 */
#include "sync/published_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fen::sync {
namespace {

constexpr const char* Calendar = "https://dav.example/cal/reminders/";

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

mode_t Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Masking st_mode to its permission bits lets it be compared with 0600 and 0700.
    return info.st_mode & 0777;
}

// The test program runs with XDG_STATE_HOME in a scratch folder of its own.
TEST(PublishedStateTest, KeepsWhatWasPublishedPerCalendarAndStore) {
    const std::string path = PublishedState::PathFor(Calendar, "/home/a/settings.sqlite3");
    ASSERT_TRUE(
        path.starts_with(std::string(std::getenv("XDG_STATE_HOME")) + "/fennimore/published/"))
        << path;
    // Changing either the calendar URL or the store path must give another file.
    EXPECT_NE(path, PublishedState::PathFor("https://dav.example/cal/other/",
                                            "/home/a/settings.sqlite3"));
    EXPECT_NE(path, PublishedState::PathFor(Calendar, "/home/a/other.sqlite3"));

    std::string error;
    PublishedState state;
    // No file exists yet at this path, so Load succeeds with no events.
    ASSERT_TRUE(state.Load(path, Calendar, error)) << "no file yet: " << error;
    EXPECT_TRUE(state.Events.empty());
    state.Events["8f0e2c1a-5b7d"] = {"8f0e2c1a-5b7d.ics", "\"1-abc\"", "f1", "Ann Lee"};
    // A UID with a slash and non-ASCII bytes, and an ETag with quotes, a tab and a backslash,
    // check that JSON escaping round-trips them unchanged; the empty title must stay empty.
    state.Events["Zo\xC3\xAB/x"] = {"0a1b.ics", "W/\"tab\there \\ \"", "f2", ""};
    ASSERT_TRUE(state.Save(error)) << error;
    // Save made the folder here, so both modes are the ones SaveFile sets.
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Mode(std::filesystem::path(path).parent_path().string()), 0700u);

    PublishedState again;
    ASSERT_TRUE(again.Load(path, Calendar, error)) << error;
    ASSERT_EQ(again.Events.size(), 2u);
    EXPECT_EQ(again.Events.at("Zo\xC3\xAB/x").ETag, "W/\"tab\there \\ \"");
    EXPECT_EQ(again.Events.at("8f0e2c1a-5b7d").Href, "8f0e2c1a-5b7d.ics");
    EXPECT_EQ(again.Events.at("8f0e2c1a-5b7d").Fingerprint, "f1");
    EXPECT_EQ(again.Events.at("8f0e2c1a-5b7d").Title, "Ann Lee");
}

TEST(PublishedStateTest, RefusesADamagedRecordAndNamesAFailedSave) {
    const std::string folder = std::string(std::getenv("XDG_STATE_HOME")) + "/damaged";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/state.json";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // Each text trips one check in Load; the last is otherwise valid, so only the calendar
    // comparison rejects it.
    const Case cases[] = {
        {"not JSON", "{\"version\": 1, \"calen", "is damaged"},
        {"another version", "{\"version\": 2, \"calendar\": \"x\", \"events\": {}}", "is damaged"},
        {"no events", "{\"version\": 1, \"calendar\": \"x\"}", "is damaged"},
        {"an event without a name",
         std::string("{\"version\": 1, \"calendar\": \"") + Calendar +
             "\", \"events\": {\"a\": {\"etag\": \"1\"}}}",
         "is damaged"},
        {"another calendar's", "{\"version\": 1, \"calendar\": \"https://other/\", \"events\": {}}",
         "belongs to another calendar"},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.text);
        PublishedState state;
        std::string error;
        // A refusal must name the file and its reason and leave Events empty.
        EXPECT_FALSE(state.Load(path, Calendar, error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(state.Events.empty()) << c.name;
    }

    // A save whose folder cannot be made (a file stands in its way) says which file failed.
    WriteFile(folder + "/blocked", "");
    // A plain file named blocked stands where the folder should be, so Load succeeds (no
    // state.json exists beneath it) while the save's mkpath fails.
    PublishedState state;
    std::string error;
    const std::string blocked = folder + "/blocked/state.json";
    ASSERT_TRUE(state.Load(blocked, Calendar, error)) << error;
    EXPECT_FALSE(state.Save(error));
    EXPECT_NE(error.find(blocked), std::string::npos) << error;
}

}  // namespace
}  // namespace fen::sync
