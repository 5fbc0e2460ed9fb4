/*
 * Tests the iCalendar export against libical. SetUp builds the fixture entries through the real
 * setters and exports them once. The tests then check the text's line form, parse it back event by
 * event, and compare it with the per-entry export. They also expand each recurrence rule and
 * compare it with the DaysToGo that UpdateNextOccurrence computes under a pinned clock. Parse
 * turns a calendar text into a map from UID to summary, start, occurrences and alarms, and every
 * test reads events through that map.
 */
#include "data/ics_export.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/calendar_date.h"
#include "data/calendar_rules.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "testing/clock_guards.h"

namespace fen {
namespace {

// Entries of the fixture, each with what the calendar must show for it.
struct Fixture {
    // Also the entry's stored key. The export orders entries by the number after "#", so "#10"
    // comes after "#5" here, where plain string order would put it before "#2".
    const char* key;
    EntryType type;
    const char* name;
    int32_t day, month, year;
    // flags holds the Schedule bits; taskPeriod is passed only for occasions and reaches an alarm
    // only when the task bit is set.
    int32_t flags, taskPeriod;
    const char* task;
};

// Covers a known and an unknown leap-day birth, escaped punctuation in a name and a task,
// occasions with and without a year, a folded multi-byte name and a start year inside the checked
// span.
const Fixture Fixtures[] = {
    {"#1", EntryType::Birthday, "Ann Lee", 5, 3, 1974, ScheduleCard | ScheduleGift, 0, ""},
    {"#2", EntryType::Birthday, "Leap Born", 29, 2, 2004, ScheduleCard, 0, ""},
    {"#3", EntryType::Birthday, "Leap Unknown", 29, 2, 0, ScheduleGift, 0, ""},
    {"#4", EntryType::Occasion, "Wedding, Smith; \\ party", 31, 12, 2010, ScheduleTask, 14,
     "Buy flowers, wine"},
    {"#5", EntryType::Occasion, "New year", 1, 1, 0, 0, 7, ""},
    // 30 units with an accent, a surrogate pair and three-octet characters: long enough to
    // fold inside a UTF-8 sequence.
    {"#10", EntryType::Birthday, "Ås 🎂 山田花子山田花子山田花子山田花子山田花子山田花子", 28, 2,
     1990, 0, 0, ""},
    {"#11", EntryType::Occasion, "Day before leap", 28, 2, 2000, ScheduleTask, 0, ""},
    {"#12", EntryType::Occasion, "First of March", 1, 3, 2008, 0, 7, ""},
    // Starts within the eight years: no occurrence before its start year.
    {"#13", EntryType::Occasion, "Opening", 15, 6, 2030, 0, 7, ""},
};

// Goes through SetBirthday and SetOccasion, so Normalise and UpdateNextOccurrence run here on the
// real clock; the occurrence test later recomputes DaysToGo under a pinned date.
ReminderEntry Build(const Fixture& f) {
    ReminderEntry entry(f.type, WideString::FromUtf8(f.key));
    if (f.type == EntryType::Birthday) {
        // The last name is empty, so DisplayName is f.name alone, which is what the summary checks
        // expect.
        entry.SetBirthday(WideString::FromUtf8(f.name), {}, f.day, f.month, f.year,
                          (f.flags & ScheduleCard) != 0, (f.flags & ScheduleGift) != 0);
    } else {
        // A task is scheduled only when flags is exactly ScheduleTask. #5, #12 and #13 pass a
        // period of 7 without a task, which must yield no alarm.
        entry.SetOccasion(WideString::FromUtf8(f.name), f.day, f.month, f.year,
                          f.flags == ScheduleTask, f.taskPeriod, WideString::FromUtf8(f.task));
    }
    return entry;
}

// Calendar owns the parsed root component, so each return path of Parse frees it.
struct CalendarDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Calendar = std::unique_ptr<icalcomponent, CalendarDeleter>;

// What the parser read for one event.
struct ParsedEvent {
    std::string summary;
    icaltimetype start{};
    // Ascending, as the recurrence iterator yields them; the occurrence test's lower_bound relies
    // on that order.
    std::vector<int64_t> occurrences;                 // day numbers, up to the end of 2034
    // Triggers before the event are negative: a 7-day lead reads as -7.
    std::vector<std::pair<std::string, int>> alarms;  // description, trigger in days
};

// A text that does not parse gives an empty map, which the callers' size assertions then reject.
std::map<std::string, ParsedEvent> Parse(const std::string& ics) {
    Calendar calendar(icalparser_parse_string(ics.c_str()));
    std::map<std::string, ParsedEvent> events;
    if (!calendar) return events;
    EXPECT_EQ(icalcomponent_count_errors(calendar.get()), 0) << ics;
    for (icalcomponent* event =
             icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        ParsedEvent parsed;
        // The parser has undone the escapes, so #4's comma, semicolon and backslash must compare
        // equal to the raw fixture name.
        parsed.summary = icalcomponent_get_summary(event);
        parsed.start = icalcomponent_get_dtstart(event);
        EXPECT_TRUE(parsed.start.is_date) << parsed.summary << ": an all-day event";
        icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        if (rule) {
            icalrecur_iterator* it =
                icalrecur_iterator_new(icalproperty_get_rrule(rule), parsed.start);
            for (icaltimetype t = icalrecur_iterator_next(it);
                 !icaltime_is_null_time(t) && t.year <= 2034; t = icalrecur_iterator_next(it))
                parsed.occurrences.push_back(DayNumber({t.year, t.month, t.day}));
            icalrecur_iterator_free(it);
        }
        for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
             alarm; alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
            const icaltriggertype trigger = icalproperty_get_trigger(
                icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
            const char* text = icalcomponent_get_description(alarm);
            parsed.alarms.emplace_back(text ? text : "",
                                       icaldurationtype_as_int(trigger.duration) / 86400);
        }
        // Keyed by UID; two events with one UID would collapse into one entry and fail the size
        // checks.
        events[icalcomponent_get_uid(event)] = parsed;
    }
    return events;
}

class IcsFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Fixture& f : Fixtures)
            Entries.push_back(Build(f));
        // Pointers are taken only after Entries has stopped growing, since a push_back could move
        // the entries and leave earlier pointers dangling.
        for (const ReminderEntry& entry : Entries)
            Pointers.push_back(&entry);
        // These leads become the -7 and -10 triggers expected for #1 and #3.
        Settings.CardReminderPeriod = 7;
        Settings.GiftReminderPeriod = 10;
        for (const ReminderEntry& entry : Entries)
            Uids.push_back("uid-" + entry.EntryKey.ToUtf8());
        Ics = ExportIcs(Pointers, Uids, Settings, "20261216T233000Z");
    }
    std::vector<ReminderEntry> Entries;
    std::vector<const ReminderEntry*> Pointers;
    std::vector<std::string> Uids;
    UpcomingSettings Settings;
    std::string Ics;
};

TEST_F(IcsFixtureTest, LinesAreCrlfFoldedAndWhole) {
    ASSERT_FALSE(Ics.empty());
    size_t start = 0;
    // Each CRLF ends one physical line; start then moves past the two octets.
    for (size_t end; (end = Ics.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = Ics.substr(start, end - start);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        // A continuation line begins with exactly one space; the octet after it must not be
        // 10xxxxxx, the UTF-8 continuation form, or the fold split a character.
        const size_t first = line.starts_with(' ') ? 1 : 0;
        ASSERT_LT(first, line.size());
        EXPECT_NE(static_cast<unsigned char>(line[first]) & 0xC0, 0x80)
            << "a UTF-8 sequence split before: " << line;
    }
    // start reaches the end only if the last line also ends in CRLF.
    EXPECT_EQ(start, Ics.size()) << "the file ends with CRLF";
    EXPECT_NE(Ics.find("\r\n "), std::string::npos) << "the long name is folded";
}

TEST_F(IcsFixtureTest, RealParserReadsEveryEntry) {
    const std::map<std::string, ParsedEvent> events = Parse(Ics);
    // Each fixture is a birthday or an occasion, so none may be dropped.
    ASSERT_EQ(events.size(), std::size(Fixtures));
    for (const Fixture& f : Fixtures) {
        const auto found = events.find(std::string("uid-") + f.key);
        ASSERT_NE(found, events.end()) << f.key;
        const ParsedEvent& event = found->second;
        // A birthday's title gives the birth year where it is known, and only then.
        const bool withYear = f.type == EntryType::Birthday && f.year != 0;
        EXPECT_EQ(event.summary, withYear ? std::string(f.name) + " (*" +
                                                std::to_string(f.year) + ")"
                                          : std::string(f.name))
            << f.key;
        // An unknown year starts in IcsUnknownYear, a leap year, so #3's 29 February is a valid
        // start.
        EXPECT_EQ(event.start.year, f.year != 0 ? f.year : IcsUnknownYear) << f.key;
        EXPECT_EQ(event.start.month, f.month) << f.key;
        EXPECT_EQ(event.start.day, f.day) << f.key;
    }
    using Alarms = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(events.at("uid-#1").alarms,
              (Alarms{{"Card reminder: Ann Lee", -7}, {"Gift reminder: Ann Lee", -10}}));
    EXPECT_EQ(events.at("uid-#3").alarms, (Alarms{{"Gift reminder: Leap Unknown", -10}}));
    EXPECT_EQ(events.at("uid-#4").alarms, (Alarms{{"Task: Buy flowers, wine", -14}}));
    // A task with empty text and period 0 gives the bare "Task" at the event itself.
    EXPECT_EQ(events.at("uid-#11").alarms, (Alarms{{"Task", 0}}));
    // #5 has a period but no task bit, so it carries no alarm.
    EXPECT_TRUE(events.at("uid-#5").alarms.empty());
}

// A calendar server keeps each event as a calendar of its own: together they hold exactly the
// events of the export, each byte for byte, in the same order.
TEST_F(IcsFixtureTest, EachEntryAloneHoldsItsEventOfTheExport) {
    const std::vector<IcsEntryCalendar> calendars =
        ExportIcsEach(Pointers, Uids, Settings, "20261216T233000Z");
    ASSERT_EQ(calendars.size(), std::size(Fixtures));
    // Everything before the first VEVENT is the shared calendar header.
    const std::string header = Ics.substr(0, Ics.find("BEGIN:VEVENT"));
    const std::string footer = "END:VCALENDAR\r\n";
    std::string joined = header;
    for (const IcsEntryCalendar& calendar : calendars) {
        ASSERT_TRUE(calendar.Text.starts_with(header)) << calendar.Uid;
        ASSERT_TRUE(calendar.Text.ends_with(footer)) << calendar.Uid;
        // Strips each calendar down to its VEVENT; joining them in order must rebuild the whole
        // export byte for byte.
        joined += calendar.Text.substr(header.size(),
                                       calendar.Text.size() - header.size() - footer.size());
        const std::map<std::string, ParsedEvent> events = Parse(calendar.Text);
        ASSERT_EQ(events.size(), 1u) << calendar.Uid;
        EXPECT_EQ(events.begin()->first, calendar.Uid);
        EXPECT_EQ(calendar.Uid, "uid-" + calendar.Entry->EntryKey.ToUtf8());
    }
    EXPECT_EQ(joined + footer, Ics);
}

// For every day of eight years, the next occurrence the calendar shows is the one the list
// counts down to.
TEST_F(IcsFixtureTest, OccurrencesAgreeWithDaysToGoForEightYears) {
    const std::map<std::string, ParsedEvent> events = Parse(Ics);
    ASSERT_EQ(events.size(), std::size(Fixtures));
    int32_t checked = 0;
    for (int32_t year = 2026; year < 2034; ++year) {
        for (int32_t month = 1; month <= 12; ++month) {
            for (int32_t day = 1; day <= DaysInMonth(month, year); ++day) {
                platform::TodayGuard today(year, month, day);
                const int64_t todayNumber = DayNumber({year, month, day});
                for (ReminderEntry& entry : Entries) {
                    // Before its start year the list still counts down; the calendar does not.
                    if (entry.DOBYear > year) continue;
                    UpdateNextOccurrence(entry);
                    const std::vector<int64_t>& occurrences =
                        events.at("uid-" + entry.EntryKey.ToUtf8()).occurrences;
                    const auto next =
                        std::lower_bound(occurrences.begin(), occurrences.end(), todayNumber);
                    // Occurrences run to the end of 2034 and the last day checked is in 2033, so a
                    // yearly event always has one left.
                    ASSERT_NE(next, occurrences.end());
                    ASSERT_EQ(*next - todayNumber, entry.DaysToGo)
                        << entry.EntryKey.ToUtf8() << " on " << year << "-" << month << "-" << day;
                    ++checked;
                }
            }
        }
    }
    // 2922 days times nine entries is 26298, less 1461 skipped days for #13 before 2030, giving
    // 24837, above 23360.
    EXPECT_GT(checked, 8 * 365 * 8);
    // The event that starts in 2030 has no occurrence before then.
    EXPECT_EQ(events.at("uid-#13").occurrences.front(), DayNumber({2030, 6, 15}));
}

}  // namespace
}  // namespace fen
