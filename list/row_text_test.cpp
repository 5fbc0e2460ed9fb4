/*
 * Checks DaysPhrase over each branch of the birthday and occasion wording, and DateText over
 * day-first, month-first and year-first locales, with and without a year. Each locale case holds
 * its LocaleGuard only for its own loop pass.
 */
#include "list/row_text.h"

#include <gtest/gtest.h>

#include "data/reminder_entry.h"
#include "testing/clock_guards.h"

namespace fen {
namespace {

// Sets only the type, AgeAtNext and DaysToGo, which are all that DaysPhrase reads; the name is
// never looked at.
ReminderEntry Entry(EntryType type, int32_t age, int32_t days) {
    ReminderEntry entry(type, WideString(u"#1"));
    entry.AgeAtNext = age;
    entry.DaysToGo = days;
    return entry;
}

// The cases walk every branch: age or years at zero, one and more, each with 0, 1 and more days to
// go; for -24 the sign is written before the formatted 24.
TEST(RowTextTest, DaysPhrase) {
    struct Case {
        EntryType type;
        int32_t age;
        int32_t days;
        const char16_t* expected;
    };
    const Case cases[] = {
        {EntryType::Birthday, 0, 0, u"Birthday today"},
        {EntryType::Birthday, 0, 1, u"Birthday tomorrow"},
        {EntryType::Birthday, 0, 12, u"Birthday in 12 days"},
        {EntryType::Birthday, 40, 0, u"40 today"},
        {EntryType::Birthday, 30, 1, u"30 tomorrow"},
        {EntryType::Birthday, 1, 365, u"1 in 365 days"},
        // A year of birth after the next occurrence; the sign is kept, nothing breaks.
        {EntryType::Birthday, -24, 12, u"-24 in 12 days"},
        {EntryType::Occasion, 0, 0, u"Today"},
        {EntryType::Occasion, -5, 1, u"Tomorrow"},  // start year ahead counts as no years
        {EntryType::Occasion, 0, 3, u"3 days to go"},
        {EntryType::Occasion, 1, 0, u"1 year today"},
        {EntryType::Occasion, 1, 1, u"1 year tomorrow"},
        {EntryType::Occasion, 1, 12, u"1 year in 12 days"},
        {EntryType::Occasion, 5, 0, u"5 years today"},
        {EntryType::Occasion, 5, 1, u"5 years tomorrow"},
        {EntryType::Occasion, 10, 20, u"10 years in 20 days"},
    };
    for (const Case& c : cases) {
        // The expected text goes into the failure message as UTF-8, so a failing row names itself.
        EXPECT_EQ(DaysPhrase(Entry(c.type, c.age, c.days)), WideString(c.expected))
            << WideString(c.expected).ToUtf8();
    }
}

TEST(RowTextTest, DateTextFollowsTheLocale) {
    struct Case {
        const char* locale;
        int32_t day, month, year;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"en_GB", 5, 3, 1974, u"05/03/74"},  {"en_US", 5, 3, 1974, u"03/05/74"},
        {"de_DE", 24, 12, 0, u"24/12"},  // day first, no year
        {"en_US", 24, 12, 0, u"12/24"},      {"en_GB", 1, 1, 2000, u"01/01/00"},
        {"sv_SE", 9, 10, 2009, u"09/10/09"},  // year first counts as day first
    };
    for (const Case& c : cases) {
        platform::LocaleGuard locale(c.locale);
        ReminderEntry entry(EntryType::Birthday, WideString(u"#1"));
        entry.DOBDay = c.day;
        entry.DOBMonth = c.month;
        // A year of 0 leaves the year off; 2000 gives 2000 % 100 = 0, padded to "00".
        entry.DOBYear = c.year;
        EXPECT_EQ(DateText(entry), WideString(c.expected)) << c.locale;
    }
}

}  // namespace
}  // namespace fen
