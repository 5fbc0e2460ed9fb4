#include "list/row_text.h"

#include "data/entry_marks.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "platform/language/language.h"

namespace fen {

namespace {

// A birthday whose year lies ahead of its next occurrence has a negative age; it is written
// with its sign instead of being handed to the unsigned formatter.
WideString Number(int32_t value) {
    if (value >= 0) return WideString::FromNumber(value);
    return WideString(u"-") + WideString::FromNumber(-int64_t{value});
}

WideString Tr(const char16_t* source) {
    return WideString(platform::Translate("List", source));
}

// A text with the count in "%n" and the number in front in "%1".
WideString Tr(const char16_t* source, int32_t count, const WideString& lead) {
    return WideString(
        platform::FillIn(platform::TranslateCount("List", source, count), {lead.View()}));
}

WideString Tr(const char16_t* source, const WideString& lead) {
    return WideString(platform::FillIn(platform::Translate("List", source), {lead.View()}));
}

// Every phrase with a number in front (an age, a count of years) ends with when it comes.
WideString When(const WideString& lead, int32_t days) {
    if (days == 0) return Tr(FEN_TR("List", "%1 today"), lead);
    if (days == 1) return Tr(FEN_TR("List", "%1 tomorrow"), lead);
    return Tr(FEN_TR_N("List", "%1 in %n days"), days, lead);
}

WideString BirthdayPhrase(int32_t age, int32_t days) {
    if (age != 0) return When(Number(age), days);
    if (days == 0) return Tr(FEN_TR("List", "Birthday today"));
    if (days == 1) return Tr(FEN_TR("List", "Birthday tomorrow"));
    return Tr(FEN_TR_N("List", "Birthday in %n days"), days, {});
}

WideString OccasionPhrase(int32_t years, int32_t days) {
    if (years <= 0) {
        if (days == 0) return Tr(FEN_TR("List", "Today"));
        if (days == 1) return Tr(FEN_TR("List", "Tomorrow"));
        return Tr(FEN_TR_N("List", "%n days to go"), days, {});
    }
    // "1 year" is a message of its own, as English has no plural form for one.
    if (years == 1) return When(Tr(FEN_TR("List", "1 year")), days);
    return When(Tr(FEN_TR_N("List", "%n years"), years, {}), days);
}

// The marks the row painter draws; empty for none.
std::u16string_view SpokenMarks(const ReminderEntry& entry) {
    const EntryMarks marks = EntryMarks::Of(entry);
    if (marks.Card && marks.Gift) return FEN_TR("List", "card and gift");
    if (marks.Card) return FEN_TR("List", "card");
    if (marks.Gift) return FEN_TR("List", "gift");
    return marks.Task ? FEN_TR("List", "task") : u"";
}

}  // namespace

WideString DaysPhrase(const ReminderEntry& entry) {
    if (entry.Type == EntryType::Birthday) return BirthdayPhrase(entry.AgeAtNext, entry.DaysToGo);
    return OccasionPhrase(entry.AgeAtNext, entry.DaysToGo);
}

WideString DateText(const ReminderEntry& entry) {
    // Where a catalogue is active, its language's short form; English keeps the fixed forms.
    const std::u16string local =
        platform::LocalShortDate(entry.DOBDay, entry.DOBMonth, entry.DOBYear);
    if (!local.empty()) return WideString(local);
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
    if (!marks.empty()) text += separator + Tr(marks.data());
    return text;
}

}  // namespace fen
