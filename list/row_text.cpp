#include "list/row_text.h"

#include "data/entry_marks.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"

namespace fen {

namespace {

// A birthday whose year lies ahead of its next occurrence has a negative age; it is written
// with its sign instead of being handed to the unsigned formatter.
WideString Number(int32_t value) {
    if (value >= 0) return WideString::FromNumber(value);
    return WideString(u"-") + WideString::FromNumber(-int64_t{value});
}

// The tail shared by every phrase that has a number in front: " today", " tomorrow" or
// " in D days".
WideString When(int32_t days) {
    if (days == 0) return WideString(u" today");
    if (days == 1) return WideString(u" tomorrow");
    return WideString(u" in ") + Number(days) + WideString(u" days");
}

WideString BirthdayPhrase(int32_t age, int32_t days) {
    if (age != 0) return Number(age) + When(days);
    if (days == 0) return WideString(u"Birthday today");
    if (days == 1) return WideString(u"Birthday tomorrow");
    return WideString(u"Birthday in ") + Number(days) + WideString(u" days");
}

WideString OccasionPhrase(int32_t years, int32_t days) {
    if (years <= 0) {
        if (days == 0) return WideString(u"Today");
        if (days == 1) return WideString(u"Tomorrow");
        return Number(days) + WideString(u" days to go");
    }
    if (years == 1) return WideString(u"1 year") + When(days);
    return Number(years) + WideString(u" years") + When(days);
}

// The marks the row painter draws; empty for none.
std::u16string_view SpokenMarks(const ReminderEntry& entry) {
    const EntryMarks marks = EntryMarks::Of(entry);
    if (marks.Card && marks.Gift) return u"card and gift";
    if (marks.Card) return u"card";
    if (marks.Gift) return u"gift";
    return marks.Task ? u"task" : u"";
}

}  // namespace

WideString DaysPhrase(const ReminderEntry& entry) {
    if (entry.Type == EntryType::Birthday) return BirthdayPhrase(entry.AgeAtNext, entry.DaysToGo);
    return OccasionPhrase(entry.AgeAtNext, entry.DaysToGo);
}

WideString DateText(const ReminderEntry& entry) {
    return DateText(entry, IsMonthFirstLocale());
}

WideString DateText(const ReminderEntry& entry, bool monthFirst) {
    const WideString day = WideString::FromNumber(entry.DOBDay, 2);
    const WideString month = WideString::FromNumber(entry.DOBMonth, 2);
    const WideString slash(u"/");
    WideString text = monthFirst ? month + slash + day : day + slash + month;
    if (entry.DOBYear != 0) text += slash + WideString::FromNumber(entry.DOBYear % 100, 2);
    return text;
}

WideString SpokenRowText(const ReminderEntry& entry) {
    const WideString separator(u", ");
    const WideString name =
        entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description;
    WideString text = name + separator + DaysPhrase(entry) + separator + DateText(entry);
    const std::u16string_view marks = SpokenMarks(entry);
    if (!marks.empty()) text += separator + WideString(marks);
    return text;
}

}  // namespace fen
