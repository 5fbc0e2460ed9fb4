/*
 * Checks EntryMarks::Of over a table of types and flag values: each value a birthday or an
 * occasion accepts, and values carrying another type's bit or one outside them, which must show no
 * mark.
 */
#include "data/entry_marks.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

TEST(EntryMarksTest, GoByTheExactFlagValueOfTheEntrysType) {
    struct Case {
        const char* name;
        EntryType type;
        int32_t flags;
        bool card, gift, task;
    };
    // Card with the task bit and task with the gift bit show nothing, not a partial mark, since Of
    // compares the whole value; a type of None falls to the occasion branch and fails its type
    // check.
    const Case cases[] = {
        {"birthday without marks", EntryType::Birthday, 0, false, false, false},
        {"birthday card", EntryType::Birthday, ScheduleCard, true, false, false},
        {"birthday gift", EntryType::Birthday, ScheduleGift, false, true, false},
        {"birthday card and gift", EntryType::Birthday, ScheduleCard | ScheduleGift, true, true,
         false},
        {"birthday task bit", EntryType::Birthday, ScheduleTask, false, false, false},
        {"birthday card with task bit", EntryType::Birthday, ScheduleCard | ScheduleTask, false,
         false, false},
        {"birthday unknown bit", EntryType::Birthday, ScheduleCard | 8, false, false, false},
        {"occasion without marks", EntryType::Occasion, 0, false, false, false},
        {"occasion task", EntryType::Occasion, ScheduleTask, false, false, true},
        {"occasion card bit", EntryType::Occasion, ScheduleCard, false, false, false},
        {"occasion task with gift bit", EntryType::Occasion, ScheduleTask | ScheduleGift, false,
         false, false},
        {"no type with task bit", EntryType::None, ScheduleTask, false, false, false},
    };
    for (const Case& c : cases) {
        // The key plays no part, because Of reads only Type and ScheduleFlags.
        ReminderEntry entry(c.type, WideString(u"#1"));
        entry.ScheduleFlags = c.flags;
        const EntryMarks marks = EntryMarks::Of(entry);
        EXPECT_EQ(marks.Card, c.card) << c.name;
        EXPECT_EQ(marks.Gift, c.gift) << c.name;
        EXPECT_EQ(marks.Task, c.task) << c.name;
    }
}

}  // namespace
}  // namespace fen
