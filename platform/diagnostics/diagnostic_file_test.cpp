/*
 * Tests DiagnosticFile against a fresh temporary folder per test. A list of path setups is each
 * run through both Append and Replace, checking which may be written and that nothing a link or a
 * second name leads to changes. Two further tests check that Replace leaves mode 0600, the whole
 * new text and no temporary file, and that an unset or empty variable writes nothing.
 */
#include "platform/diagnostics/diagnostic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "testing/contacts_guards.h"

namespace fen::platform {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DiagnosticFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/fen-diagnostic-XXXXXX";
        // mkdtemp makes a folder of the user's alone, which the private-folder cases need.
        ASSERT_NE(mkdtemp(folder), nullptr);
        Folder = folder;
    }
    void TearDown() override {
        // Restores permissions first, so that remove_all can enter every folder.
        fs::permissions(Folder, fs::perms::owner_all);
        fs::remove_all(Folder);
    }
    fs::path Folder;
};

TEST_F(DiagnosticFileTest, WritesOnlyWhereItIsSafe) {
    struct Case {
        const char* name;
        // Makes what the path names; returns the path.
        std::function<fs::path(const fs::path& folder)> make;
        // Whether the write is expected to succeed.
        bool written;
    };
    const Case cases[] = {
        {"a new file in a private folder", [](const fs::path& f) { return f / "report"; }, true},
        {"a file of the user's already there",
         [](const fs::path& f) {
             std::ofstream(f / "report") << "old\n";
             return f / "report";
         },
         true},
        {"a folder others may write to",
         [](const fs::path& f) {
             fs::create_directory(f / "open");
             // perms::all sets group and other write, so FolderProblem refuses the folder.
             fs::permissions(f / "open", fs::perms::all);
             return f / "open" / "report";
         },
         false},
        {"a symbolic link to the user's file",
         [](const fs::path& f) {
             std::ofstream(f / "target") << "keep\n";
             fs::create_symlink(f / "target", f / "report");
             return f / "report";
         },
         false},
        {"a dangling symbolic link",
         [](const fs::path& f) {
             // Writing through this link would create "nowhere", which the loop checks never
             // appears.
             fs::create_symlink(f / "nowhere", f / "report");
             return f / "report";
         },
         false},
        {"a file with a second name",
         [](const fs::path& f) {
             std::ofstream(f / "target") << "keep\n";
             fs::create_hard_link(f / "target", f / "report");
             return f / "report";
         },
         false},
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "report");
             return f / "report";
         },
         false},
        {"a missing folder", [](const fs::path& f) { return f / "missing" / "report"; }, false},
    };
    // Appending runs before replacing for every case; the folder is emptied after each run so that
    // no case sees another's files.
    for (const bool replace : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replace ? ", replaced" : ", appended"));
            const fs::path path = c.make(Folder);
            const EnvironmentGuard named("FEN_DIAGNOSTIC_TEST", path.string());
            DiagnosticFile file("FEN_DIAGNOSTIC_TEST");
            // Fails here if the guard did not set the variable to the path.
            ASSERT_TRUE(file.Named());
            const bool written = replace ? file.Replace("line\n") : file.Append("line\n");
            EXPECT_EQ(written, c.written);
            if (c.written) {
                // ends_with rather than equality, because Append keeps the old "old\n" text.
                EXPECT_TRUE(Read(path).ends_with("line\n"));
            }
            // What a link or a second name leads to is never written.
            if (fs::exists(Folder / "target")) {
                // "target" is made only by the link cases, and must keep its text after either
                // write.
                EXPECT_EQ(Read(Folder / "target"), "keep\n");
            }
            EXPECT_FALSE(fs::exists(Folder / "nowhere"));
            fs::permissions(Folder, fs::perms::owner_all);
            for (const auto& entry : fs::directory_iterator(Folder)) {
                // symlink_status keeps a link from being followed; folders regain owner
                // permissions so that remove_all can enter them.
                if (fs::is_directory(fs::symlink_status(entry)))
                    fs::permissions(entry, fs::perms::owner_all);
                fs::remove_all(entry);
            }
        }
    }
}

TEST_F(DiagnosticFileTest, ReplaceLeavesTheWholeTextAndNoTemporaryFile) {
    const EnvironmentGuard named("FEN_DIAGNOSTIC_TEST", (Folder / "report").string());
    DiagnosticFile file("FEN_DIAGNOSTIC_TEST");
    EXPECT_TRUE(file.Replace("first\nreport\n"));
    // Only the user may read what the program shows.
    struct stat status {};
    ASSERT_EQ(stat((Folder / "report").c_str(), &status), 0);
    // Only the permission bits are compared; the file type bits are masked off.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(file.Replace("second\n"));
    EXPECT_EQ(Read(Folder / "report"), "second\n");
    // One entry left means the temporary was renamed, not left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
    EXPECT_TRUE(file.Append("more\n"));
    // Append on the file Replace made adds after its text.
    EXPECT_EQ(Read(Folder / "report"), "second\nmore\n");
}

TEST_F(DiagnosticFileTest, AnUnsetOrEmptyVariableWritesNothing) {
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        const EnvironmentGuard named("FEN_DIAGNOSTIC_TEST", value);
        DiagnosticFile file("FEN_DIAGNOSTIC_TEST");
        EXPECT_FALSE(file.Named());
        // Neither write reaches Refuse, since Named fails first, so standard error stays quiet.
        EXPECT_FALSE(file.Append("line\n"));
        EXPECT_FALSE(file.Replace("line\n"));
    }
}

}  // namespace
}  // namespace fen::platform
