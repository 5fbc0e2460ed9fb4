/*
 * Checks CollectUpcoming on tables of entries whose dates are given relative to a fixed today:
 * which entries are shown, in what order, and which card, gift and task reminders follow them.
 * Make turns each sketch into a real entry through SetBirthday or SetOccasion. Describe turns each
 * result into a short string, so a whole result list is compared in one expectation.
 */
#include "data/upcoming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/reminder_entry.h"
#include "testing/clock_guards.h"

namespace fen {
namespace {

// Every case runs on 10 March 2026; an entry is given by its days to go from then.
constexpr platform::CalendarDate Today{2026, 3, 10};

// One entry of a case: its name (the description for an occasion), its type, its days from today,
// the raw ScheduleFlags, and the task period that an occasion uses as its lead time.
struct EntrySketch {
    const char16_t* name;
    EntryType type;
    int32_t daysAhead;
    int32_t flags;
    int32_t taskPeriod;
};

// Builds the entry through the setters so that DaysToGo is computed from the guarded today. It
// then overwrites ScheduleFlags with the sketch's raw bits, which may hold combinations the
// setters never produce.
ReminderEntry Make(const EntrySketch& sketch) {
    ReminderEntry entry(sketch.type, WideString(u"#1"));
    // 10 March + daysAhead, inside 2026, which is enough for these cases.
    int32_t day = 10 + sketch.daysAhead, month = 3;
    // Month lengths from March onwards. The loop subtracts them until the day fits: for example,
    // 40 days ahead gives day 50, and taking away March's 31 leaves 19 April.
    const int32_t lengths[] = {31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int32_t i = 0; day > lengths[i]; ++i)
        day -= lengths[i], ++month;
    if (sketch.type == EntryType::Birthday) {
        entry.SetBirthday(WideString(sketch.name), {}, day, month, 1990, false, false);
    } else {
        entry.SetOccasion(WideString(sketch.name), day, month, 0, false, sketch.taskPeriod,
                          WideString(u"do it"));
    }
    entry.ScheduleFlags = sketch.flags;
    // Fails early when the date arithmetic above disagrees with the entry's own count of days.
    EXPECT_EQ(entry.DaysToGo, sketch.daysAhead);
    return entry;
}

std::string Describe(const UpcomingItem& item) {
    // Indexed by the enum's value, so this order must follow UpcomingKind.
    const char* kinds[] = {"Upcoming", "Card", "Gift", "Task"};
    return std::string(kinds[static_cast<int32_t>(item.Kind)]) + " " +
           item.Entry->SortName().ToUtf8();
}

constexpr EntryType B = EntryType::Birthday;
constexpr EntryType O = EntryType::Occasion;

// Reminders are gathered in one pass over the sorted entries after all display lines, so an
// entry's card, gift and task reminders stay together. In the card and gift case, the entry 5 days
// away gives both reminders. The one 9 days away is within the gift's 10 days but not the card's
// 7, so it gives only the gift.
TEST(UpcomingTest, DisplayPeriodAndReminderLeadTimes) {
    struct Case {
        const char* name;
        UpcomingSettings settings;
        std::vector<EntrySketch> entries;
        std::vector<std::string> want;
    };
    const UpcomingSettings defaults;
    const Case cases[] = {
        {"display period edge is inclusive",
         defaults,
         {{u"Edge", B, 14, 0, 0}, {u"Outside", B, 15, 0, 0}, {u"Today", O, 0, 0, 0}},
         {"Upcoming Today", "Upcoming Edge"}},
        {"ties within the period sort by lower-cased name",
         defaults,
         {{u"bob", B, 3, 0, 0}, {u"Adam", B, 3, 0, 0}, {u"Carl", B, 2, 0, 0}},
         {"Upcoming Carl", "Upcoming Adam", "Upcoming bob"}},
        {"none close: the next entries, ties included",
         defaults,
         {{u"Later", B, 40, 0, 0}, {u"Next b", B, 20, 0, 0}, {u"Next a", O, 20, 0, 0}},
         {"Upcoming Next a", "Upcoming Next b"}},
        {"none close and AlwaysDisplayNext off: nothing",
         {14, 7, 7, false},
         {{u"Later", B, 40, 0, 0}, {u"Next", B, 20, 0, 0}},
         {}},
        {"AlwaysDisplayNext adds nothing when one is close",
         {14, 7, 7, true},
         {{u"Close", B, 14, 0, 0}, {u"Far", B, 20, 0, 0}},
         {"Upcoming Close"}},
        {"card at its lead time, not one day outside",
         {0, 7, 3, false},
         {{u"In", B, 7, ScheduleCard, 0}, {u"Out", B, 8, ScheduleCard, 0}},
         {"Card In"}},
        {"gift at its lead time, not one day outside",
         {0, 3, 10, false},
         {{u"In", B, 10, ScheduleGift, 0}, {u"Out", B, 11, ScheduleGift, 0}},
         {"Gift In"}},
        {"card and gift each with its own period",
         {0, 7, 10, false},
         {{u"Both", B, 9, ScheduleCard | ScheduleGift, 0},
          {u"Both soon", B, 5, ScheduleCard | ScheduleGift, 0}},
         {"Card Both soon", "Gift Both soon", "Gift Both"}},
        {"task at the occasion's own period, not one day outside",
         {0, 30, 30, false},
         {{u"In", O, 10, ScheduleTask, 10}, {u"Out", O, 4, ScheduleTask, 3}},
         {"Task In"}},
        {"no reminder without its flag",
         {0, 30, 30, false},
         {{u"Plain", B, 1, 0, 0}, {u"No task", O, 1, 0, 7}},
         {}},
        // The list draws no mark for these values, so no reminder is given either.
        {"flags the list shows no mark for",
         {0, 30, 30, false},
         {{u"Birthday with task bit", B, 1, ScheduleTask | ScheduleCard, 7},
          {u"Occasion with card bit", O, 1, ScheduleTask | ScheduleCard, 7}},
         {}},
        {"negative periods give nothing",
         {-1, -1, -1, false},
         {{u"Today", B, 0, ScheduleCard | ScheduleGift, 0}, {u"Task", O, 0, ScheduleTask, -1}},
         {}},
        {"display line before reminders",
         {14, 7, 7, true},
         {{u"Ann", B, 2, ScheduleCard, 0}, {u"Wedding", O, 1, ScheduleTask, 7}},
         {"Upcoming Wedding", "Upcoming Ann", "Task Wedding", "Card Ann"}},
        {"empty store", defaults, {}, {}},
    };
    // All entries of every case count their days from this one today.
    platform::TodayGuard today(Today);
    for (const Case& c : cases) {
        std::vector<ReminderEntry> entries;
        for (const EntrySketch& sketch : c.entries)
            entries.push_back(Make(sketch));
        // Pointers are taken only after every entry has been pushed, so the vector's growth cannot
        // move an entry they point to.
        std::vector<const ReminderEntry*> pointers;
        for (const ReminderEntry& entry : entries)
            pointers.push_back(&entry);
        std::vector<std::string> got;
        for (const UpcomingItem& item : CollectUpcoming(pointers, c.settings))
            got.push_back(Describe(item));
        EXPECT_EQ(got, c.want) << c.name;
    }
}

// Default-constructed settings must carry the values that hold when a setting is absent.
TEST(UpcomingTest, DefaultsAreTheStoresDefaults) {
    const UpcomingSettings settings;
    EXPECT_EQ(settings.DisplayPeriod, 14);
    EXPECT_EQ(settings.CardReminderPeriod, 7);
    EXPECT_EQ(settings.GiftReminderPeriod, 7);
    EXPECT_TRUE(settings.AlwaysDisplayNext);
}

}  // namespace
}  // namespace fen
