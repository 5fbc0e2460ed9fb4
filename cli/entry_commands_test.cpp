// add, edit and delete through the real program: every check of the editors and of the store
// gives the window's result and words, with the exit codes 0 (done), 1 (refused or failed)
// and 2 (wrong arguments).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_process_test_support.h"
#include "data/entry_rules.h"
#include "data/entry_store.h"
#include "platform/settings/settings_store.h"
#include "testing/settings_guard.h"

namespace fen {
namespace {

// Converts UTF-16 text to UTF-8 through WideString, so that stored fields and rule messages
// compare with the std::string expectations and the program's output.
std::string Utf8(std::u16string_view text) {
    return WideString(text).ToUtf8();
}

// The store every case starts from: two birthdays, an occasion, and a birthday and an occasion
// that share the displayed name "Sam".
void SaveStartingEntries() {
    // Keys are given, not allocated: #3 and #4 stay unused, so the highest key is #7 and a
    // successful add is expected at #8. A failed ASSERT_TRUE inside a lambda returns only from
    // that lambda's call, though the test is still marked failed.
    EntryStore store;
    const auto birthday = [&store](const char16_t* key, const char16_t* first, const char16_t* last,
                                   int32_t day, int32_t month, int32_t year, bool gift) {
        // Every starting birthday is saved with the card mark off; only the gift mark comes from
        // the caller.
        ReminderEntry* entry = store.CreateBirthday(WideString(key));
        entry->SetBirthday(WideString(first), WideString(last), day, month, year, false, gift);
        ASSERT_TRUE(store.SaveEntry(entry));
    };
    const auto occasion = [&store](const char16_t* key, const char16_t* description,
                                   const char16_t* task) {
        // Every starting occasion falls on 2 June 2001 with a task period of 10. The task is on
        // only when its text is non-empty, so #5 holds flags 4 and #7 holds flags 0.
        ReminderEntry* entry = store.CreateOccasion(WideString(key));
        entry->SetOccasion(WideString(description), 2, 6, 2001, *task != u'\0', 10,
                           WideString(task));
        ASSERT_TRUE(store.SaveEntry(entry));
    };
    // Ann Lee has the gift mark, which gives "flags 2" in the edit cases; her name is also the
    // target of the duplicate cases.
    birthday(u"#1", u"Ann", u"Lee", 10, 3, 1980, true);
    // Year 0 stores 29 February with no known year, the starting point for the edit case that
    // moves it into a common year.
    birthday(u"#2", u"Bob", u"", 29, 2, 0, false);
    occasion(u"#5", u"Wedding", u"Buy flowers");
    // A birthday and an occasion both shown as "Sam" make any lookup by that name ambiguous; the
    // message lists both keys, #6 #7.
    birthday(u"#6", u"Sam", u"", 1, 1, 1990, false);
    occasion(u"#7", u"Sam", u"");
}

// An entry as a line that names every stored field: the result a case expects.
std::string Described(const ReminderEntry& entry) {
    // Numbers are printed unpadded, so the input "1999-09-09" is expected as "1999-9-9". Names are
    // joined by "|", so a missing last name shows as "Bob|".
    if (entry.Type == EntryType::Birthday) {
        return Utf8(entry.EntryKey.View()) + " birthday " + Utf8(entry.FirstName.View()) + "|" +
               Utf8(entry.LastName.View()) + " " + std::to_string(entry.DOBYear) + "-" +
               std::to_string(entry.DOBMonth) + "-" + std::to_string(entry.DOBDay) + " flags " +
               std::to_string(entry.ScheduleFlags);
    }
    // The task text comes last after a space, so an occasion without one ends in "task 7 " with a
    // trailing space.
    return Utf8(entry.EntryKey.View()) + " occasion " + Utf8(entry.Description.View()) + " " +
           std::to_string(entry.DOBYear) + "-" + std::to_string(entry.DOBMonth) + "-" +
           std::to_string(entry.DOBDay) + " flags " + std::to_string(entry.ScheduleFlags) +
           " task " + std::to_string(entry.SchedulePeriod) + " " + Utf8(entry.TaskText.View());
}

// A fresh store is loaded each time, so the check sees what the separate program run wrote. Keys
// compare exactly, and nullopt means no entry under that key.
std::optional<std::string> StoredEntry(const std::u16string& key) {
    EntryStore store;
    EXPECT_TRUE(store.LoadAll());
    for (int32_t i = 0; i < store.Count(); ++i) {
        if (store.At(i)->EntryKey.View() == key) return Described(*store.At(i));
    }
    return std::nullopt;
}

int32_t StoredCount() {
    EntryStore store;
    EXPECT_TRUE(store.LoadAll());
    return store.Count();
}

// Yields nullopt when the application key cannot be opened or holds no "Modified" value, which is
// the state ClearModified leaves behind.
std::optional<int32_t> Modified() {
    platform::SettingsKey key = 0;
    if (platform::OpenSettingsKey(platform::SettingsCurrentUser, ApplicationKey, key) !=
        platform::SettingsStatus::Ok) {
        return std::nullopt;
    }
    int32_t value = 0;
    uint32_t size = sizeof value;
    const bool read = platform::ReadSettingsValue(key, u"Modified", &value, size) ==
                      platform::SettingsStatus::Ok;
    platform::CloseSettingsKey(key);
    return read ? std::optional<int32_t>(value) : std::nullopt;
}

// Removes "Modified" after the starting entries are written, so whatever the test later reads
// there comes from the command alone.
void ClearModified() {
    platform::SettingsKey key = 0;
    ASSERT_EQ(platform::CreateSettingsKey(platform::SettingsCurrentUser, ApplicationKey,
                                          platform::SettingsAccessAll, key),
              platform::SettingsStatus::Ok);
    EXPECT_EQ(platform::DeleteSettingsValue(key, u"Modified"), platform::SettingsStatus::Ok);
    EXPECT_EQ(platform::CloseSettingsKey(key), platform::SettingsStatus::Ok);
}

// One command run: its arguments, the exit code it must give, and the entry it must leave under
// Key.
struct Case {
    const char* Name;
    std::vector<std::string> Args;
    int Code;
    // A part of standard error; empty when it must be empty.
    std::string Error;
    // The key the case looks at afterwards and what it must hold (nullopt: no such entry).
    std::u16string Key;
    std::optional<std::string> Stored;
};

// Prints a case by its name, so gtest does not dump the raw bytes of a failing parameter.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

// The expected words are taken from the same message functions the rules use rather than copied,
// so the cases follow any change of wording.
const std::string Duplicate = Utf8(DuplicateMessage(EntryType::Birthday));
const std::string DuplicateOccasion = Utf8(DuplicateMessage(EntryType::Occasion));
const std::string TaskMissing = Utf8(TaskTextMissingMessage);
// Thirty characters, the longest a name or task text may hold; appending "E" makes 31, which must
// be refused.
const std::string ThirtyUnits = "abcdefghijklmnopqrstuvwxyzABCD";

// An add that is refused expects nothing at #8. An edit or delete that is refused expects the
// entry it named to be exactly as saved.
const Case Cases[] = {
    // add: a new key one above the highest stored one.
    {"birthday_with_both_names", {"add", "birthday", "Cy", "Dee", "1975-12-24", "--card"}, 0, "",
     u"#8", "#8 birthday Cy|Dee 1975-12-24 flags 1"},
    {"birthday_with_a_last_name_only", {"add", "birthday", "", "Dee", "1975-12-24"}, 0, "", u"#8",
     "#8 birthday |Dee 1975-12-24 flags 0"},
    {"names_trimmed_as_the_editor_trims", {"add", "birthday", "  Cy ", " Dee", "1975-12-24"}, 0,
     "", u"#8", "#8 birthday Cy|Dee 1975-12-24 flags 0"},
    {"both_names_missing", {"add", "birthday", "", " ", "1975-12-24"}, 2,
     "a birthday needs a first or a last name", u"#8", std::nullopt},
    {"description_missing", {"add", "occasion", "  ", "2001-06-02"}, 2,
     "an occasion needs a description", u"#8", std::nullopt},
    {"thirty_units_kept", {"add", "birthday", ThirtyUnits, "1975-12-24"}, 0, "", u"#8",
     "#8 birthday " + ThirtyUnits + "| 1975-12-24 flags 0"},
    {"name_too_long", {"add", "birthday", ThirtyUnits + "E", "1975-12-24"}, 2,
     "holds at most 30 characters", u"#8", std::nullopt},
    {"task_text_too_long", {"add", "occasion", "Party", "--05-01", "--task", ThirtyUnits + "E"}, 2,
     "holds at most 30 characters", u"#8", std::nullopt},
    {"duplicate_birthday", {"add", "birthday", "Ann", "Lee", "1990-01-01"}, 1, Duplicate, u"#8",
     std::nullopt},
    {"duplicate_after_trimming", {"add", "birthday", " Ann", "Lee ", "1990-01-01"}, 1, Duplicate,
     u"#8", std::nullopt},
    {"duplicate_occasion", {"add", "occasion", "Wedding", "1999-09-09"}, 1, DuplicateOccasion,
     u"#8", std::nullopt},
    {"same_name_other_type_is_no_duplicate", {"add", "occasion", "Ann Lee", "1999-09-09"}, 0, "",
     u"#8", "#8 occasion Ann Lee 1999-9-9 flags 0 task 7 "},
    {"29_february_in_a_leap_year", {"add", "birthday", "Leap", "1980-02-29"}, 0, "", u"#8",
     "#8 birthday Leap| 1980-2-29 flags 0"},
    {"29_february_in_a_common_year", {"add", "birthday", "Leap", "1981-02-29"}, 2,
     "\"1981-02-29\" is not a date", u"#8", std::nullopt},
    {"29_february_of_an_unknown_year", {"add", "birthday", "Leap", "--02-29", "--gift"}, 0, "",
     u"#8", "#8 birthday Leap| 0-2-29 flags 2"},
    {"unknown_year_without_dashes", {"add", "birthday", "Leap", "03-10"}, 0, "", u"#8",
     "#8 birthday Leap| 0-3-10 flags 0"},
    {"year_before_1900", {"add", "birthday", "Old", "1899-05-01"}, 2,
     "the year must be from 1900 to 2099", u"#8", std::nullopt},
    {"month_13", {"add", "birthday", "Odd", "1980-13-01"}, 2, "is not a date", u"#8",
     std::nullopt},
    {"task_without_text", {"add", "occasion", "Party", "--05-01", "--task", " "}, 2, TaskMissing,
     u"#8", std::nullopt},
    {"task_with_text_and_days",
     {"add", "occasion", "Party", "--05-01", "--task", "Cake", "--task-days", "3"}, 0, "", u"#8",
     "#8 occasion Party 0-5-1 flags 4 task 3 Cake"},
    {"task_days_not_offered", {"add", "occasion", "Party", "--05-01", "--task-days=5"}, 2,
     "--task-days takes 3, 7, 10 or 14", u"#8", std::nullopt},
    {"card_on_an_occasion", {"add", "occasion", "Party", "--05-01", "--card"}, 2,
     "belong to a birthday", u"#8", std::nullopt},
    {"unknown_entry_type", {"add", "holiday", "Party", "--05-01"}, 2, "unknown entry type", u"#8",
     std::nullopt},

    // edit: only the fields given change.
    {"edit_date_keeps_names_and_marks", {"edit", "ann lee", "--date", "1981-04-01"}, 0, "", u"#1",
     "#1 birthday Ann|Lee 1981-4-1 flags 2"},
    {"edit_by_key", {"edit", "#2", "--last", "Day", "--card"}, 0, "", u"#2",
     "#2 birthday Bob|Day 0-2-29 flags 1"},
    {"edit_marks_off", {"edit", "Ann Lee", "--no-gift"}, 0, "", u"#1",
     "#1 birthday Ann|Lee 1980-3-10 flags 0"},
    {"edit_unknown_year_to_a_common_year", {"edit", "Bob", "--date", "1981-02-29"}, 2,
     "is not a date", u"#2", "#2 birthday Bob| 0-2-29 flags 0"},
    {"edit_into_a_duplicate", {"edit", "Bob", "--first", "Ann", "--last", "Lee"}, 1, Duplicate,
     u"#2", "#2 birthday Bob| 0-2-29 flags 0"},
    {"edit_removes_the_only_name", {"edit", "Bob", "--first", ""}, 2,
     "a birthday needs a first or a last name", u"#2", "#2 birthday Bob| 0-2-29 flags 0"},
    {"edit_task_off_keeps_its_text", {"edit", "Wedding", "--no-task"}, 0, "", u"#5",
     "#5 occasion Wedding 2001-6-2 flags 0 task 10 Buy flowers"},
    {"edit_task_with_empty_text", {"edit", "Wedding", "--task", ""}, 2, TaskMissing, u"#5",
     "#5 occasion Wedding 2001-6-2 flags 4 task 10 Buy flowers"},
    {"edit_names_on_an_occasion", {"edit", "Wedding", "--first", "X"}, 2, "is an occasion", u"#5",
     "#5 occasion Wedding 2001-6-2 flags 4 task 10 Buy flowers"},
    {"edit_a_name_two_entries_have", {"edit", "Sam", "--date", "2000-01-01"}, 2,
     "\"Sam\" names 2 entries; give one of their keys: #6 #7", u"#6",
     "#6 birthday Sam| 1990-1-1 flags 0"},
    {"edit_no_such_entry", {"edit", "Nobody", "--date", "2000-01-01"}, 1,
     "no entry has the key or the name \"Nobody\"", u"#1", "#1 birthday Ann|Lee 1980-3-10 flags 2"},
    {"edit_nothing_given", {"edit", "Ann Lee"}, 2, "nothing to change", u"#1",
     "#1 birthday Ann|Lee 1980-3-10 flags 2"},

    // delete: never without an answer.
    {"delete_with_yes", {"delete", "Ann Lee", "--yes"}, 0, "", u"#1", std::nullopt},
    {"delete_by_key", {"delete", "#7", "--yes"}, 0, "", u"#7", std::nullopt},
    {"delete_without_a_terminal_to_ask_on", {"delete", "Ann Lee"}, 2, "give --yes", u"#1",
     "#1 birthday Ann|Lee 1980-3-10 flags 2"},
    {"delete_a_name_two_entries_have", {"delete", "sam", "--yes"}, 2, "names 2 entries", u"#6",
     "#6 birthday Sam| 1990-1-1 flags 0"},
    {"delete_no_such_entry", {"delete", "Nobody", "--yes"}, 1, "no entry has the key", u"#1",
     "#1 birthday Ann|Lee 1980-3-10 flags 2"},
};

class EntryCommandsTest : public testing::TestWithParam<Case> {};

TEST_P(EntryCommandsTest, GivesTheWindowsResultAndWords) {
    const Case& c = GetParam();
    // Stays in place for the whole test and is handed to RunCli, so the starting entries and the
    // command share the same settings.
    platform::SettingsGuard settings;
    SaveStartingEntries();
    ClearModified();
    // Confirms the clear took effect; otherwise a value left from setup could pass the check after
    // the run.
    ASSERT_EQ(Modified(), std::nullopt);
    // Five entries are saved at the start; the total is taken from the store rather than assumed.
    const int32_t before = StoredCount();

    // Runs the real program with the case's arguments and gathers its exit code and both output
    // streams.
    const Outcome run = RunCli(settings, c.Args);
    EXPECT_EQ(run.Code, c.Code) << run.Err;
    if (c.Error.empty()) {
        EXPECT_EQ(run.Err, "");
    } else {
        // Error need only appear within standard error, so a case can name the distinctive part of
        // a longer message.
        EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
    }
    EXPECT_EQ(StoredEntry(c.Key), c.Stored);
    // A change is one transaction with "Modified"; a refusal changes nothing at all.
    const int32_t added = c.Args[0] == "add" ? 1 : (c.Args[0] == "delete" ? -1 : 0);
    EXPECT_EQ(StoredCount(), before + (c.Code == 0 ? added : 0));
    // Success must leave "Modified" at 1; any nonzero code must leave it unset, proving nothing
    // was written.
    EXPECT_EQ(Modified(), c.Code == 0 ? std::optional<int32_t>(1) : std::nullopt);
    if (c.Code == 0) {
        // Every successful command must print something on standard output; its wording is not
        // checked here.
        EXPECT_NE(run.Out, "");
    }
}

// Each test is named after Case::Name, so those names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, EntryCommandsTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& row) {
                             return std::string(row.param.Name);
                         });

}  // namespace
}  // namespace fen
