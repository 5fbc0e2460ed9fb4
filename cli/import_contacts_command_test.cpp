/*
 * Runs RunImportContacts through ImportContactsCommand, which hands it string streams and returns
 * the exit code with everything written to out and err, so each test compares exact text or counts
 * lines. The fixture's Settings gives the folder the cards are written to and the store's path.
 * Runs inside one test share that store and the remembered source, so a later run sees what an
 * earlier one saved: importing the same card again reports that none was imported. Table-driven
 * tests name each case with SCOPED_TRACE, so a failure says which case broke.
 */
#include "cli/import_contacts_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/contacts_import.h"
#include "data/contacts_import_fixture.h"
#include "data/entry_store.h"
#include "testing/clock_guards.h"
#include "testing/contacts_guards.h"
#include "testing/settings_guard.h"
#include "testing/store_write_block.h"

namespace fen {
namespace {

// What one run left behind: its exit code and its whole output on each stream, kept as text.
struct CommandRun {
    int Code = 0;
    std::string Out;
    std::string Err;
};

// Fresh streams for each run, so a CommandRun holds that run's output alone.
CommandRun ImportContactsCommand(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunImportContacts(args, out, err);
    return {code, out.str(), err.str()};
}

class ImportContactsCommandTest : public testing::ContactsImportFixture {
protected:
    // Binary mode keeps each "\n" as written; the full path is returned for use as PATH.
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
        // One line by default: the bare usage line, or the one reason a source is missing; an
        // option the parser rejects gives two, the problem and then the usage.
        int ErrLines = 1;
    };
    const std::vector<Case> cases = {
        {"two paths", {"a.vcf", "b.vcf"}, 2, ""},
        // Like every command: what is wrong, then the usage.
        {"an unknown option", {"--all"}, 2, "", 2},
        {"an option without its value", {"https://dav.example/", "--book"}, 2, "", 2},
        {"an empty path", {""}, 2, ""},
        // Nothing was read, so there is no count to print: the reason is the one line.
        {"no such path", {"/nonexistent/cards.vcf"}, 1, ""},
        // Nothing names a source and the terminal cannot ask.
        {"no source at all", {}, 1, ""},
        // Refused before anything is sent: it would end up in the remembered source.
        {"a password in the address", {"https://bo:pw@dav.example/"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const CommandRun run = ImportContactsCommand(c.Args);
        EXPECT_EQ(run.Code, c.Code);
        EXPECT_EQ(run.Out, c.Out);
        // Counting newlines checks how many messages were written without tying the test to their
        // wording.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), c.ErrLines) << run.Err;
        // Checked for every case, not only the one with a password, so that no output ever carries
        // it.
        EXPECT_EQ(run.Err.find("pw@"), std::string::npos) << run.Err;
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
    // The second step gives no PATH, so the command reads the path remembered from the first step;
    // Bo Lee is already stored, hence none imported.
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
    // FENNIMORE_CONTACTS now names the first file, whose one contact is already stored, so the
    // count is again none.
    platform::EnvironmentGuard env("FENNIMORE_CONTACTS", one);
    EXPECT_EQ(ImportContactsCommand({}).Out, "No contacts have been imported\n");
}

// Each card passed over is counted by its reason, one line each; --verbose names them below.
TEST_F(ImportContactsCommandTest, CardsPassedOverAreCountedByReasonAndNamedOnRequest) {
    // One good card; Ned and Bo Bell have no birthday; 1981-02-29 is no date because 1981 is no
    // leap year; 1850 is before 1900. Hence 1 imported and counts of 2, 1 and 1.
    const std::string cards = WriteFile("cards.vcf",
                                        "BEGIN:VCARD\nN:Lee;Bo\nBDAY:1980-05-05\nEND:VCARD\n"
                                        "BEGIN:VCARD\nN:None;Ned\nEND:VCARD\n"
                                        "BEGIN:VCARD\nN:Leap;Lou\nBDAY:1981-02-29\nEND:VCARD\n"
                                        "BEGIN:VCARD\nN:Old;Ola\nBDAY:1850-01-01\nEND:VCARD\n"
                                        "BEGIN:VCARD\nN:Bell\x07;Bo\nEND:VCARD\n");
    const CommandRun quiet = ImportContactsCommand({cards});
    EXPECT_EQ(quiet.Code, 0) << quiet.Err;
    // Reasons come in their fixed order, a reason with no card gets no line, and without --verbose
    // no names follow.
    EXPECT_EQ(quiet.Out,
              "1 contact has been imported\n"
              "2 cards were passed over: no birthday\n"
              "1 card was passed over: a birthday that is no date of the calendar\n"
              "1 card was passed over: a birth year before 1900 or after 2999\n");
    const CommandRun named = ImportContactsCommand({"--verbose", cards});
    EXPECT_EQ(named.Code, 0) << named.Err;
    // The second run finds Bo Lee stored, so none is imported. Names follow their reason, given
    // name first, and the bell character in Bell's name is printed as the text \x07 rather than
    // sent to the terminal.
    EXPECT_EQ(named.Out,
              "No contacts have been imported\n"
              "2 cards were passed over: no birthday\n"
              "  Ned None\n"
              "  Bo Bell\\x07\n"
              "1 card was passed over: a birthday that is no date of the calendar\n"
              "  Lou Leap\n"
              "1 card was passed over: a birth year before 1900 or after 2999\n"
              "  Ola Old\n");
}

// --anniversaries adds one line with their count and the reasons an anniversary was passed
// over; without it the output is the birthdays' alone.
TEST_F(ImportContactsCommandTest, AnniversariesAreCountedOnALineOfTheirOwn) {
    {
        // An occasion of one's own with the same name as the card N:Name;Own, so that card's
        // anniversary is passed over rather than overwriting it.
        EntryStore store;
        ReminderEntry* own = store.CreateOccasion();
        own->SetOccasion(u"Own Name", 5, 5, 2000, false, 7, u"");
        ASSERT_TRUE(store.SaveEntry(own));
    }
    // Only Bo Lee has a birthday. The anniversaries: Bo Lee's is valid, 2003-02-29 is no date,
    // 1850 is before 1900, and Own Name's collides with the stored occasion.
    const std::string cards =
        WriteFile("cards.vcf",
                  "BEGIN:VCARD\nN:Lee;Bo\nBDAY:1980-05-05\nANNIVERSARY:20050505\nEND:VCARD\n"
                  "BEGIN:VCARD\nN:Name;Own\nANNIVERSARY:20010101\nEND:VCARD\n"
                  "BEGIN:VCARD\nN:Leap;Lou\nX-ANNIVERSARY:2003-02-29\nEND:VCARD\n"
                  "BEGIN:VCARD\nN:Old;Ola\nX-ANNIVERSARY:1850-01-01\nEND:VCARD\n");
    struct Step {
        const char* Name;
        std::vector<std::string> Args;
        const char* Out;
    };
    // Without --anniversaries the three cards count as having no birthday. With it, no "no
    // birthday" line appears and they are counted under the anniversary reasons instead. The last
    // step reads the remembered path and names no cards, because --verbose is not given.
    const std::vector<Step> steps = {
        {"birthdays only",
         {cards},
         "1 contact has been imported\n"
         "3 cards were passed over: no birthday\n"},
        {"with anniversaries",
         {"--anniversaries", "--verbose", cards},
         "No contacts have been imported\n"
         "1 anniversary has been imported\n"
         "1 card was passed over: an anniversary that is no date of the calendar\n"
         "  Lou Leap\n"
         "1 card was passed over: an anniversary's year before 1900 or after 2999\n"
         "  Ola Old\n"
         "1 card was passed over: an anniversary named like an occasion of your own, which is "
         "left as it is\n"
         "  Own Name\n"},
        {"again",
         {"--anniversaries"},
         "No contacts have been imported\n"
         "No anniversaries have been imported\n"
         "1 card was passed over: an anniversary that is no date of the calendar\n"
         "1 card was passed over: an anniversary's year before 1900 or after 2999\n"
         "1 card was passed over: an anniversary named like an occasion of your own, which is "
         "left as it is\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        const CommandRun run = ImportContactsCommand(step.Args);
        // Cards passed over are no failure: every step exits 0 and writes nothing to err.
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Out, step.Out);
        EXPECT_EQ(run.Err, "");
    }
}

// A folder without a single vCard file is a mistake: said so, and not remembered as the source.
TEST_F(ImportContactsCommandTest, AFolderWithoutCardsIsAnError) {
    const std::string card =
        WriteFile("one.vcf", "BEGIN:VCARD\nN:Lee;Bo\nBDAY:1980-05-05\nEND:VCARD\n");
    // The first import makes one.vcf the remembered source, which the failed import below must not
    // replace.
    ASSERT_EQ(ImportContactsCommand({card}).Code, 0);
    const std::string empty = Settings.FolderPath() + "/no-cards";
    std::filesystem::create_directories(empty + "/inner");
    // The only file holds card text but is named .txt and sits in a subfolder, so the folder still
    // counts as having no vCard files.
    WriteFile("no-cards/inner/notes.txt", "BEGIN:VCARD\nN:Ray;Al\nBDAY:1970-01-02\nEND:VCARD\n");
    const CommandRun run = ImportContactsCommand({empty});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "fennimore-cli: There are no vCard files (.vcf) in " + empty + ".\n");
    // The source chosen before is still the remembered one.
    EXPECT_EQ(ImportContactsCommand({}).Out, "No contacts have been imported\n");
}

// Whatever the store did not take, or a file that was not read, is said with a count, and
// the command fails, also when part of the import was saved.
TEST_F(ImportContactsCommandTest, WhatWasNotSavedOrReadIsCountedAndFails) {
    // count cards with distinct family names (Family0, Family1, …) and the same birthday, so each
    // one is a new contact.
    auto cards = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "BEGIN:VCARD\nN:Family" + std::to_string(i) +
                    ";Given\nBDAY:1980-05-05\nEND:VCARD\n";
        }
        return text;
    };
    struct Case {
        const char* Name;
        // Writes the contacts into the folder and gives the path to import.
        std::function<std::string(const std::string& folder)> Source;
        // Runs the command on the store at the path, in the conditions of the case.
        std::function<CommandRun(const std::string& source, const std::string& store)> Run;
        // Case 2 cannot know how many cards fit under the size limit, so it checks only that some
        // were stored.
        int32_t StoredAfter;  // -1: whatever fitted
        // Expected in the error output; "STORE" stands for the store's path.
        std::string ErrWants;
    };
    const std::vector<Case> cases = {
        {"the store held by another program",
         [&](const std::string& folder) {
             std::ofstream(folder + "/two.vcf") << cards(2);
             return folder + "/two.vcf";
         },
         [](const std::string& source, const std::string& store) {
             // The block is held for the whole command, so both cards are refused and only the
             // earlier entry remains: 1 stored, 2 unsaved.
             const platform::StoreWriteBlock block(store);
             return ImportContactsCommand({source});
         },
         1,
         "fennimore-cli: 2 contacts could not be saved to STORE: the settings store is locked "
         "by another process\n"},
        {"the disk full part-way",
         [&](const std::string& folder) {
             std::ofstream(folder + "/many.vcf") << cards(300);
             return folder + "/many.vcf";
         },
         [](const std::string& source, const std::string& store) {
             // The store may grow by only 16 KiB beyond its size now; 300 contacts do not fit, so
             // the writes fail part-way.
             testing::FileSizeLimitGuard limit(std::filesystem::file_size(store) + 16 * 1024);
             return ImportContactsCommand({source});
         },
         -1, "contacts could not be saved to STORE: "},
        {"a file too large beside a good one",
         [&](const std::string& folder) {
             std::filesystem::create_directory(folder + "/book");
             std::ofstream(folder + "/book/a.vcf") << cards(2);
             // An empty file is created and then extended to 65 MiB, over the 64 MB limit, without
             // writing its content. The two cards in a.vcf are still saved, 3 entries with the
             // earlier one, yet the run fails because a file was skipped.
             std::ofstream(folder + "/book/big.vcf").close();
             std::filesystem::resize_file(folder + "/book/big.vcf", 65 * 1024 * 1024);
             return folder + "/book";
         },
         [](const std::string& source, const std::string&) {
             return ImportContactsCommand({source});
         },
         3, "/book/big.vcf was not read: it is larger than 64 MB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new settings guard for each case, whose folder and store path the case uses, so each
        // case starts with its own store.
        platform::SettingsGuard settings;
        {
            // Someone was there first.
            EntryStore earlier;
            ReminderEntry* entry = earlier.CreateBirthday();
            entry->SetBirthday(u"Early", u"Bird", 1, 1, 1970, false, false);
            ASSERT_TRUE(earlier.SaveEntry(entry));
        }
        // Source writes the cards before Run sets up its conditions and runs the command.
        const CommandRun run = c.Run(c.Source(settings.FolderPath()), settings.Path());
        EntryStore stored;
        ASSERT_TRUE(stored.LoadAll());
        EXPECT_EQ(run.Code, 1);
        std::string wants = c.ErrWants;
        if (const size_t at = wants.find("STORE"); at != std::string::npos)
            wants.replace(at, 5, settings.Path());
        EXPECT_NE(run.Err.find(wants), std::string::npos) << run.Err;
        if (c.StoredAfter >= 0) {
            EXPECT_EQ(stored.Count(), c.StoredAfter);
        }
        // The count printed is what the store holds beside the first entry.
        EXPECT_GT(stored.Count(), 0);
        // The printed count is what was saved, not what was read: in case 1 two cards were read,
        // but the message says none was imported.
        EXPECT_EQ(run.Out, ImportedContactsMessage(stored.Count() - 1).ToUtf8() + "\n");
    }
}

// A settings file that is not ours is left alone and the command says why.
TEST_F(ImportContactsCommandTest, ForeignSettingsFileIsNotTouched) {
    const std::string cards =
        WriteFile("one.vcf", "BEGIN:VCARD\nN:Lee;Bo\nBDAY:1980-05-05\nEND:VCARD\n");
    // The store's file is replaced by text that is no settings store.
    std::ofstream(Settings.Path(), std::ios::binary) << "somebody's notes\n";
    const CommandRun run = ImportContactsCommand({cards});
    EXPECT_EQ(run.Code, 1);
    EXPECT_FALSE(run.Err.empty());
    // The file must still hold exactly the text written to it, byte for byte.
    std::ifstream file(Settings.Path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "somebody's notes\n");
}

}  // namespace
}  // namespace fen
