/*
 * Keeps a ReminderEntry's fields consistent. Each setter overwrites every field of its type and
 * clears the other type's fields. It then calls Normalise, which trims and cuts the texts and
 * clamps the date, and then UpdateNextOccurrence, which refreshes DaysToGo and AgeAtNext from the
 * local date. Validate reports what Normalise does not repair, such as a missing name.
 */
#include "data/reminder_entry.h"

#include <algorithm>
#include <utility>

#include "data/calendar_rules.h"
#include "data/occurrence_calendar.h"

namespace fen {

namespace {

void TrimAndCut(WideString& text) {
    // Trimming first, so a text whose 30th unit is a space keeps it after the cut.
    text.Trim();
    // Left keeps the first 30 UTF-16 units.
    if (text.Length() > MaxTextLength) text = text.Left(MaxTextLength);
}

// Normalise turns any year outside 1900 to 2099 into 0, the unknown year.
bool IsKnownYear(int32_t year) {
    return year >= 1900 && year <= 2099;
}

}  // namespace

ReminderEntry::ReminderEntry(EntryType type, WideString key)
    : EntryKey(std::move(key)), Type(type) {}

void ReminderEntry::SetBirthday(const WideString& firstName, const WideString& lastName,
                                int32_t day, int32_t month, int32_t year, bool cardWanted,
                                bool giftWanted) {
    Type = EntryType::Birthday;
    FirstName = firstName;
    LastName = lastName;
    Description.Clear();
    DOBYear = year;
    DOBMonth = month;
    DOBDay = day;
    ScheduleFlags = (cardWanted ? ScheduleCard : 0) | (giftWanted ? ScheduleGift : 0);
    // A birthday carries no task, so its period and text are reset.
    SchedulePeriod = 0;
    TaskText.Clear();
    Normalise();
    UpdateNextOccurrence(*this);
}

void ReminderEntry::SetOccasion(const WideString& description, int32_t day, int32_t month,
                                int32_t year, bool taskScheduled, int32_t period,
                                const WideString& taskText) {
    Type = EntryType::Occasion;
    FirstName.Clear();
    LastName.Clear();
    Description = description;
    DOBDay = day;
    DOBMonth = month;
    DOBYear = year;
    ScheduleFlags = taskScheduled ? ScheduleTask : 0;
    SchedulePeriod = period;
    TaskText = taskText;
    Normalise();
    UpdateNextOccurrence(*this);
}

void ReminderEntry::Normalise() {
    TrimAndCut(FirstName);
    TrimAndCut(LastName);
    TrimAndCut(Description);
    TrimAndCut(TaskText);
    if (DOBYear != 0 && !IsKnownYear(DOBYear)) DOBYear = 0;
    // For example, day 31 of month 4 stays 31 after the clamp and then drops to 30 below; 29
    // February becomes 28 in a common year but stays with year 0.
    DOBMonth = std::clamp(DOBMonth, 1, 12);
    DOBDay = std::clamp(DOBDay, 1, 31);
    // Uses the year after its reset, so an unknown year admits 29 February.
    DOBDay = std::min(DOBDay, DaysInMonth(DOBMonth, DOBYear));
}

// The first failing check decides the result. After Normalise, TextTooLong can arise only from
// fields written directly, since the texts are already cut to MaxTextLength.
ValidationResult ReminderEntry::Validate() const {
    if (Type == EntryType::None) return ValidationResult::NoType;
    if (Type == EntryType::Birthday) {
        if (FirstName.IsEmpty() && LastName.IsEmpty()) return ValidationResult::NameMissing;
        if (FirstName.Length() > MaxTextLength || LastName.Length() > MaxTextLength) {
            return ValidationResult::TextTooLong;
        }
    } else {
        if (Description.IsEmpty()) return ValidationResult::NameMissing;
        if (Description.Length() > MaxTextLength || TaskText.Length() > MaxTextLength) {
            return ValidationResult::TextTooLong;
        }
    }
    if (!IsValidDate(DOBDay, DOBMonth, DOBYear)) return ValidationResult::DateInvalid;
    return ValidationResult::Ok;
}

// Joins with one space; with one part missing the other stands alone, and with both missing the
// result is empty.
WideString ReminderEntry::DisplayName() const {
    if (FirstName.IsEmpty()) return LastName;
    if (LastName.IsEmpty()) return FirstName;
    return FirstName + WideString(u" ") + LastName;
}

WideString ReminderEntry::SortName() const {
    return Type == EntryType::Birthday ? DisplayName() : Description;
}

}  // namespace fen
