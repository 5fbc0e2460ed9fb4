/*
 * Pins down the reminder entry's record rules through gtest cases: the calendar helpers, how
 * Normalise clamps dates and trims and cuts texts, the codes Validate returns, the display and
 * sort names, and what SetBirthday and SetOccasion write into the record. Most tests are tables of
 * cases run through one loop, and the case name is streamed into each failure. Results that depend
 * on the date are fixed by a clock guard that sets today for the test's scope.
 */
#include "data/reminder_entry.h"

#include <gtest/gtest.h>

#include "data/calendar_rules.h"
#include "testing/clock_guards.h"

namespace fen {
namespace {

// Wraps a literal so that cases can be compared with WideString values directly.
WideString W(const char16_t* text) {
    return WideString(text);
}

// Builds a birthday with key #1 on 1 January with no year, which is valid as it stands, so a test
// only sets the fields it checks.
ReminderEntry Birthday(const char16_t* first, const char16_t* last) {
    ReminderEntry entry(EntryType::Birthday, W(u"#1"));
    entry.FirstName = W(first);
    entry.LastName = W(last);
    entry.DOBDay = 1;
    entry.DOBMonth = 1;
    return entry;
}

// The Gregorian rule as the cases show it: a year divisible by 400 is leap, one divisible only by
// 100 is not, one divisible by 4 is leap, and year 0 counts as leap.
TEST(CalendarRulesTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_TRUE(IsLeapYear(0));  // unknown year admits 29 February
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_FALSE(IsLeapYear(2003));
    // Month lengths of a common year, January first. Every month of 2003 is checked against them,
    // and then February of a leap year on its own.
    const int32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int32_t month = 1; month <= 12; ++month)
        EXPECT_EQ(DaysInMonth(month, 2003), lengths[month - 1]);
    EXPECT_EQ(DaysInMonth(2, 2004), 29);
}

// Normalise clamps the month to 1..12, replaces a year outside 1900..2099 with 0, and then clamps
// the day to at least 1 and at most the month's length in that year. Every result must then pass
// Validate.
TEST(ReminderEntryTest, NormaliseClampsTheDate) {
    struct Case {
        const char* name;
        int32_t day, month, year;
        int32_t wantDay, wantMonth, wantYear;
    };
    // The 29 February 1899 case shows the order of steps. The year becomes unknown before the day
    // is clamped, so the day is measured against the 29 days of an unknown year and survives. Had
    // 1899 still been in place, the day would have become 28.
    const Case cases[] = {
        {"31 January stays", 31, 1, 2003, 31, 1, 2003},
        {"31 December stays", 31, 12, 2003, 31, 12, 2003},
        {"31 April", 31, 4, 2003, 30, 4, 2003},
        {"31 June", 31, 6, 2003, 30, 6, 2003},
        {"31 September", 31, 9, 2003, 30, 9, 2003},
        {"31 November", 31, 11, 2003, 30, 11, 2003},
        {"30 February common year", 30, 2, 2003, 28, 2, 2003},
        {"30 February 1900 is common", 30, 2, 1900, 28, 2, 1900},
        {"30 February leap year", 30, 2, 2004, 29, 2, 2004},
        {"30 February 2000", 30, 2, 2000, 29, 2, 2000},
        {"30 February unknown year", 30, 2, 0, 29, 2, 0},
        {"1899 becomes unknown", 5, 5, 1899, 5, 5, 0},
        {"2100 becomes unknown", 5, 5, 2100, 5, 5, 0},
        {"1900 stays", 5, 5, 1900, 5, 5, 1900},
        {"2099 stays", 5, 5, 2099, 5, 5, 2099},
        {"29 February 1899 keeps its day", 29, 2, 1899, 29, 2, 0},
        {"month 0", 5, 0, 2003, 5, 1, 2003},
        {"month 13", 5, 13, 2003, 5, 12, 2003},
        {"day 0", 0, 3, 2003, 1, 3, 2003},
        {"day 45 then month length", 45, 4, 2003, 30, 4, 2003},
        {"negative year", 1, 1, -5, 1, 1, 0},
    };
    // Each case starts from a fresh valid birthday, so only the three date fields differ between
    // cases.
    for (const Case& c : cases) {
        ReminderEntry entry = Birthday(u"Ann", u"");
        entry.DOBDay = c.day, entry.DOBMonth = c.month, entry.DOBYear = c.year;
        entry.Normalise();
        EXPECT_EQ(entry.DOBDay, c.wantDay) << c.name;
        EXPECT_EQ(entry.DOBMonth, c.wantMonth) << c.name;
        EXPECT_EQ(entry.DOBYear, c.wantYear) << c.name;
        EXPECT_EQ(entry.Validate(), ValidationResult::Ok) << c.name;
    }
}

// Normalise trims spaces from both ends of each text and only then cuts it to 30 units. Spaces
// removed by the trim do not count towards the limit, and a space left at the end by the cut
// stays.
TEST(ReminderEntryTest, NormaliseTrimsThenCutsTexts) {
    struct Case {
        const char* name;
        std::u16string input;
        std::u16string expected;
    };
    const std::u16string thirty = u"abcdefghijklmnopqrstuvwxyz0123";
    // Worked case: 29 units, a space and x make 31 units. Trimming leaves this unchanged, the cut
    // removes x, and the trailing space stays because trimming has already happened. A tab is not
    // trimmed.
    const Case cases[] = {
        {"31 units cut to 30", thirty + u"4", thirty},
        {"30 units after two spaces not cut", u"  " + thirty, thirty},
        {"spaces only", u"    ", u""},
        {"30th unit a space survives", thirty.substr(0, 29) + u" x", thirty.substr(0, 29) + u" "},
        {"tab kept", u"\tAnn", u"\tAnn"},
    };
    // Each case puts the same input into all four texts of an occasion, so one rule is checked on
    // every field.
    for (const Case& c : cases) {
        ReminderEntry entry(EntryType::Occasion, W(u"#1"));
        entry.FirstName = WideString(c.input);
        entry.LastName = WideString(c.input);
        entry.Description = WideString(c.input);
        entry.TaskText = WideString(c.input);
        entry.Normalise();
        for (const WideString* text :
             {&entry.FirstName, &entry.LastName, &entry.Description, &entry.TaskText}) {
            EXPECT_EQ(*text, WideString(c.expected)) << c.name;
        }
    }
}

// Validate runs here without Normalise, so it reports values that Normalise would repair: a
// 32-unit name is too long, 31 November and month 0 are invalid dates, and 1899 is invalid rather
// than turned into an unknown year.
TEST(ReminderEntryTest, ValidateCodes) {
    struct Case {
        const char* name;
        EntryType type;
        const char16_t* first;
        const char16_t* last;
        const char16_t* description;
        int32_t day, month, year;
        ValidationResult expected;
    };
    // A birthday needs at least one of its two names. An occasion needs a description, and a
    // missing one is reported as NameMissing even when a first name is set. 29 February is valid
    // in 2000 and with year 0, but not in 2001.
    const Case cases[] = {
        {"no type", EntryType::None, u"Ann", u"", u"", 1, 1, 0, ValidationResult::NoType},
        {"birthday without names", EntryType::Birthday, u"", u"", u"x", 1, 1, 0,
         ValidationResult::NameMissing},
        {"birthday last name only", EntryType::Birthday, u"", u"Lee", u"", 1, 1, 0,
         ValidationResult::Ok},
        {"birthday name too long", EntryType::Birthday, u"abcdefghijklmnopqrstuvwxyz012345", u"",
         u"", 1, 1, 0, ValidationResult::TextTooLong},
        {"occasion without description", EntryType::Occasion, u"Ann", u"", u"", 1, 1, 0,
         ValidationResult::NameMissing},
        {"31 November", EntryType::Birthday, u"Ann", u"", u"", 31, 11, 0,
         ValidationResult::DateInvalid},
        {"29 February 2001", EntryType::Birthday, u"Ann", u"", u"", 29, 2, 2001,
         ValidationResult::DateInvalid},
        {"29 February 2000", EntryType::Birthday, u"Ann", u"", u"", 29, 2, 2000,
         ValidationResult::Ok},
        {"29 February unknown year", EntryType::Birthday, u"Ann", u"", u"", 29, 2, 0,
         ValidationResult::Ok},
        {"year 1899", EntryType::Occasion, u"", u"", u"Party", 1, 1, 1899,
         ValidationResult::DateInvalid},
        {"month 0", EntryType::Occasion, u"", u"", u"Party", 1, 0, 0,
         ValidationResult::DateInvalid},
    };
    for (const Case& c : cases) {
        ReminderEntry entry(c.type, W(u"#1"));
        entry.FirstName = W(c.first), entry.LastName = W(c.last),
        entry.Description = W(c.description);
        entry.DOBDay = c.day, entry.DOBMonth = c.month, entry.DOBYear = c.year;
        EXPECT_EQ(entry.Validate(), c.expected) << c.name;
    }
}

// DisplayName joins the first and last names with one space and drops the space when either name
// is empty. So a name split differently between the two fields gives the same text, and the dialog
// tests count such a name as a duplicate.
TEST(ReminderEntryTest, DisplayAndSortNames) {
    EXPECT_EQ(Birthday(u"Ann", u"").DisplayName(), W(u"Ann"));
    EXPECT_EQ(Birthday(u"", u"Lee").DisplayName(), W(u"Lee"));
    EXPECT_EQ(Birthday(u"Ann", u"Lee").DisplayName(), W(u"Ann Lee"));
    EXPECT_EQ(Birthday(u"", u"").DisplayName(), W(u""));
    EXPECT_EQ(Birthday(u"Ann Lee", u"").DisplayName(), Birthday(u"Ann", u"Lee").DisplayName());

    // An occasion sorts by its description alone and ignores any first name left in the record; a
    // birthday sorts by its display name.
    ReminderEntry occasion(EntryType::Occasion, W(u"#2"));
    occasion.FirstName = W(u"Ignored");
    occasion.Description = W(u"Party");
    EXPECT_EQ(occasion.SortName(), W(u"Party"));
    EXPECT_EQ(Birthday(u"Ann", u"Lee").SortName(), W(u"Ann Lee"));
}

// The guard fixes today for the whole test, so DaysToGo and AgeAtNext are counted from it.
// SetOccasion trims the description and the task text, clamps 31 April to 30, keeps the period,
// and stores no flag while the task is off.
TEST(ReminderEntryTest, SetBirthdayAndSetOccasionFillTheRecord) {
    platform::TodayGuard today(2026, 6, 1);
    ReminderEntry entry(EntryType::Occasion, W(u"#3"));
    entry.LS1 = 11, entry.LS2 = 12;
    entry.SetOccasion(W(u" Party "), 31, 4, 2010, false, 10, W(u" Buy cake "));
    EXPECT_EQ(entry.Type, EntryType::Occasion);
    EXPECT_EQ(entry.Description, W(u"Party"));
    EXPECT_EQ(entry.DOBDay, 30);
    EXPECT_EQ(entry.ScheduleFlags, 0);
    EXPECT_EQ(entry.SchedulePeriod, 10);
    EXPECT_EQ(entry.TaskText, W(u"Buy cake"));  // kept while no task is scheduled
    EXPECT_EQ(entry.DaysToGo, 333);             // 30 April 2027

    // The birthday falls on the day after the guarded today, so DaysToGo is 1, and 1970 plus 56
    // reaches the coming birthday. Turning the entry into a birthday clears the occasion's
    // description, task text and period, but leaves the key and the LS1 and LS2 values alone.
    entry.SetBirthday(W(u"Ann"), W(u"Lee"), 2, 6, 1970, true, true);
    EXPECT_EQ(entry.Type, EntryType::Birthday);
    EXPECT_EQ(entry.ScheduleFlags, ScheduleCard | ScheduleGift);
    EXPECT_TRUE(entry.Description.IsEmpty());
    EXPECT_TRUE(entry.TaskText.IsEmpty());
    EXPECT_EQ(entry.SchedulePeriod, 0);
    EXPECT_EQ(entry.DaysToGo, 1);
    EXPECT_EQ(entry.AgeAtNext, 56);
    EXPECT_EQ(entry.EntryKey, W(u"#3"));
    EXPECT_EQ(entry.LS1, 11);
    EXPECT_EQ(entry.LS2, 12);

    // The flags are rebuilt from the arguments on each call rather than added to the old ones.
    // Gift alone leaves only ScheduleGift. Turning the entry back into an occasion with its task
    // on leaves only ScheduleTask and clears the first name.
    entry.SetBirthday(W(u"Ann"), W(u""), 2, 6, 1970, false, true);
    EXPECT_EQ(entry.ScheduleFlags, ScheduleGift);
    entry.SetOccasion(W(u"Party"), 1, 1, 0, true, 7, W(u"x"));
    EXPECT_EQ(entry.ScheduleFlags, ScheduleTask);
    EXPECT_TRUE(entry.FirstName.IsEmpty());
}

// Copy construction followed by copy assignment brings back every field after SetOccasion has
// changed most of them, which lets a caller undo an editor's changes to an entry.
TEST(ReminderEntryTest, CopyRestoresEveryField) {
    ReminderEntry original(EntryType::Birthday, W(u"#9"));
    original.FirstName = W(u"Ann"), original.LastName = W(u"Lee");
    original.Description = W(u"d"), original.TaskText = W(u"t");
    original.DOBDay = 2, original.DOBMonth = 3, original.DOBYear = 1970;
    original.ScheduleFlags = 3, original.SchedulePeriod = 7;
    original.DaysToGo = 40, original.AgeAtNext = 56, original.LS1 = -1, original.LS2 = 99;

    const ReminderEntry backup = original;
    original.SetOccasion(W(u"Other"), 9, 9, 2000, true, 3, W(u"x"));
    original = backup;
    EXPECT_EQ(original.EntryKey, W(u"#9"));
    EXPECT_EQ(original.FirstName, W(u"Ann"));
    EXPECT_EQ(original.LastName, W(u"Lee"));
    EXPECT_EQ(original.Description, W(u"d"));
    EXPECT_EQ(original.TaskText, W(u"t"));
    EXPECT_EQ(original.Type, EntryType::Birthday);
    EXPECT_EQ(original.DOBDay, 2);
    EXPECT_EQ(original.DOBMonth, 3);
    EXPECT_EQ(original.DOBYear, 1970);
    EXPECT_EQ(original.ScheduleFlags, 3);
    EXPECT_EQ(original.SchedulePeriod, 7);
    EXPECT_EQ(original.DaysToGo, 40);
    EXPECT_EQ(original.AgeAtNext, 56);
    EXPECT_EQ(original.LS1, -1);
    EXPECT_EQ(original.LS2, 99);
}

}  // namespace
}  // namespace fen
