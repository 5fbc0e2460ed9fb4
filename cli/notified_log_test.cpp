/*
 * Tests the notified log and WriteFileAtomically on real files, each test in its own temporary
 * folder. The log must keep its notifications for the same day, forget them on the next, and keep
 * a text with a line feed as one entry. DefaultPath must follow XDG_STATE_HOME and HOME, with the
 * environment restored afterwards. Atomic writes must give new files mode 0600, keep an existing
 * file's mode, write through symbolic links, and fail with the path named while leaving no
 * temporary file.
 */
#include "cli/notified_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/atomic_file.h"

namespace fen {
namespace {

// A scratch folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in place, hence the writable data() buffer. When it
    // fails, Folder stays empty and the destructor removes nothing.
    ScratchFolder() {
        std::string folder =
            (std::filesystem::temp_directory_path() / "fennimore-notified-XXXXXX").string();
        if (mkdtemp(folder.data())) Folder = folder;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!Folder.empty()) std::filesystem::remove_all(Folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Folder;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NotifiedLogTest, RemembersOnlyTodaysNotifications) {
    ScratchFolder scratch;
    // Neither "state" nor "fennimore" exists yet, so Save must create both levels. The stat below
    // then checks that the created folder has mode 0700.
    const std::string path = scratch.Folder + "/state/fennimore/notified";
    std::string error;
    {
        NotifiedLog log;
        ASSERT_TRUE(log.Load(path, "2026-03-10", error)) << "a missing file is an empty log";
        EXPECT_FALSE(log.Contains("Card reminder\t#1"));
        log.Add("Card reminder\t#1");
        // The line feed inside this text tests the escaping: if it were written raw, the reload
        // would see "Task\t#2\tline" as an entry of its own, which the last check of the loop
        // rules out.
        log.Add("Task\t#2\tline\nbreak");
        ASSERT_TRUE(log.Save(error)) << error;
    }
    struct stat folder {};
    ASSERT_EQ(::stat((scratch.Folder + "/state/fennimore").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    struct Case {
        const char* name;
        const char* day;
        bool remembered;
    };
    // Loading the same day must find both notifications. Loading the next day reads a header that
    // differs from the day asked for, so the log must come back empty.
    const Case cases[] = {{"same day", "2026-03-10", true}, {"next day", "2026-03-11", false}};
    for (const Case& c : cases) {
        NotifiedLog log;
        ASSERT_TRUE(log.Load(path, c.day, error)) << c.name;
        EXPECT_EQ(log.Contains("Card reminder\t#1"), c.remembered) << c.name;
        EXPECT_EQ(log.Contains("Task\t#2\tline\nbreak"), c.remembered) << c.name;
        EXPECT_FALSE(log.Contains("Task\t#2\tline")) << c.name << ": one line per notification";
    }
}

TEST(NotifiedLogTest, DefaultPathFollowsXdgStateHome) {
    struct Case {
        const char* name;
        const char* stateHome;  // nullptr: unset
        const char* home;
        std::string want;
    };
    const Case cases[] = {
        {"XDG_STATE_HOME", "/s", "/h", "/s/fennimore/notified"},
        {"empty XDG_STATE_HOME", "", "/h", "/h/.local/state/fennimore/notified"},
        {"HOME only", nullptr, "/h", "/h/.local/state/fennimore/notified"},
        {"neither", nullptr, nullptr, ""},
    };
    // The values are copied into strings at once, because setenv and unsetenv may invalidate the
    // pointers getenv returned. Both variables are restored afterwards so that later tests see the
    // original environment.
    const char* stateBefore = std::getenv("XDG_STATE_HOME");
    const char* homeBefore = std::getenv("HOME");
    const std::string savedState = stateBefore ? stateBefore : "";
    const std::string savedHome = homeBefore ? homeBefore : "";
    for (const Case& c : cases) {
        // A null pointer in a case means the variable is unset rather than set to an empty string;
        // the two must give different results for XDG_STATE_HOME.
        c.stateHome ? setenv("XDG_STATE_HOME", c.stateHome, 1) : unsetenv("XDG_STATE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(NotifiedLog::DefaultPath(), c.want) << c.name;
    }
    stateBefore ? setenv("XDG_STATE_HOME", savedState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    homeBefore ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(AtomicFileTest, ReplacesWholeOrNotAtAll) {
    ScratchFolder scratch;
    const std::string path = scratch.Folder + "/out.ics";
    std::string error;

    // Even where new files are for everyone to read, this one holds the store's personal data.
    const mode_t mask = ::umask(022);
    const bool created = WriteFileAtomically(path, "first", error);
    ::umask(mask);
    ASSERT_TRUE(created) << error;
    struct stat made {};
    ASSERT_EQ(::stat(path.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0600u) << "a new file is the user's alone";
    // The mode is changed to 0640 between the writes, to show that replacing the file carries the
    // old mode over rather than resetting it to 0600.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "second", error)) << error;
    EXPECT_EQ(ReadAll(path), "second");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";

    // Through a link the target is replaced and the link stays.
    const std::string link = scratch.Folder + "/link.ics";
    std::filesystem::create_symlink(path, link);
    ASSERT_TRUE(WriteFileAtomically(link, "third", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(path), "third");

    // A missing folder fails with the path named, and leaves nothing behind.
    error.clear();
    EXPECT_FALSE(WriteFileAtomically(scratch.Folder + "/missing/out.ics", "x", error));
    EXPECT_NE(error.find("missing/out.ics"), std::string::npos) << error;
    // Only out.ics and link.ics may remain in the scratch folder after the failed write into
    // "missing".
    int32_t files = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(scratch.Folder))
        ++files;
    EXPECT_EQ(files, 2) << "no temporary file is left";

    // /dev/full takes no bytes: the failure is reported, not hidden.
    error.clear();
    // Writes to /dev/full fail for lack of space, so the error must be reported with the path.
    EXPECT_FALSE(WriteFileAtomically("/dev/full", "x", error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

}  // namespace
}  // namespace fen
