#include "cli/import_contacts_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/contacts_import_fixture.h"
#include "testing/clock_guards.h"
#include "testing/contacts_guards.h"
#include "testing/settings_guard.h"

namespace fen {
namespace {

struct CommandRun {
    int Code = 0;
    std::string Out;
    std::string Err;
};

CommandRun ImportContactsCommand(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunImportContacts(args, out, err);
    return {code, out.str(), err.str()};
}

class ImportContactsCommandTest : public testing::ContactsImportFixture {
protected:
    std::string WriteFile(const char* name, const std::string& text) {
        const std::string path = Settings.FolderPath() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(ImportContactsCommandTest, BadArgumentsAndMissingSources) {
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        int Code;
        const char* Out;
    };
    const std::vector<Case> cases = {
        {"two paths", {"a.vcf", "b.vcf"}, 2, ""},
        {"an option", {"--all"}, 2, ""},
        {"an empty path", {""}, 2, ""},
        {"no such path", {"/nonexistent/cards.vcf"}, 1, "No contacts have been imported\n"},
        // Nothing names a source and the terminal cannot ask.
        {"no source at all", {}, 1, "No contacts have been imported\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const CommandRun run = ImportContactsCommand(c.Args);
        EXPECT_EQ(run.Code, c.Code);
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_FALSE(run.Err.empty());
    }
}

TEST_F(ImportContactsCommandTest, PrintsTheWindowsMessageAndRemembersThePath) {
    const std::string one =
        WriteFile("one.vcf", "BEGIN:VCARD\nN:Lee;Bo\nBDAY:1980-05-05\nEND:VCARD\n");
    const std::string two = WriteFile("two.vcf",
                                      "BEGIN:VCARD\nN:Ray;Al\nBDAY:1970-01-02\nEND:VCARD\n"
                                      "BEGIN:VCARD\nN:Ng;Cy\nBDAY:1971-01-03\nEND:VCARD\n");
    struct Step {
        const char* Name;
        std::vector<std::string> Args;
        const char* Out;
    };
    const std::vector<Step> steps = {
        {"first import", {one}, "1 contact has been imported\n"},
        {"again from the remembered path", {}, "No contacts have been imported\n"},
        {"another file", {two}, "2 contacts have been imported\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        const CommandRun run = ImportContactsCommand(step.Args);
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Out, step.Out);
        EXPECT_EQ(run.Err, "");
    }
    platform::EnvironmentGuard env("FENNIMORE_CONTACTS", one);
    EXPECT_EQ(ImportContactsCommand({}).Out, "No contacts have been imported\n");
}

// A settings file that is not ours is left alone and the command says why.
TEST_F(ImportContactsCommandTest, ForeignSettingsFileIsNotTouched) {
    const std::string cards =
        WriteFile("one.vcf", "BEGIN:VCARD\nN:Lee;Bo\nBDAY:1980-05-05\nEND:VCARD\n");
    std::ofstream(Settings.Path(), std::ios::binary) << "somebody's notes\n";
    const CommandRun run = ImportContactsCommand({cards});
    EXPECT_EQ(run.Code, 1);
    EXPECT_FALSE(run.Err.empty());
    std::ifstream file(Settings.Path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "somebody's notes\n");
}

}  // namespace
}  // namespace fen
