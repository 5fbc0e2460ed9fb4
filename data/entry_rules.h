#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/translatable.h"
#include "data/reminder_entry.h"

// The checks both editors and the companion run on what the user gave before an entry is
// kept, and the texts that explain a refusal. They live here, beside the entry, so that the
// window and the terminal refuse the same things with the same words.
namespace fen {

// The task periods an occasion offers, in days before the date, shortest first.
inline constexpr std::array<int32_t, 4> TaskPeriods = {3, 7, 10, 14};
bool IsTaskPeriod(int32_t days);

// A scheduled task needs a text; the text is looked at as the editor keeps it, trimmed.
bool TaskTextMissing(bool taskScheduled, const WideString& taskText);
inline constexpr std::u16string_view TaskTextMissingMessage =
    FEN_TR("Message", "Please enter a task description or clear the task checkbox.");

// The store's duplicate test (EntryStore::CheckEntry) refuses a second birthday with the same
// displayed name or a second occasion with the same description, with these words.
inline constexpr std::u16string_view DuplicateCaption = FEN_TR("Message", "Duplicate item");
std::u16string_view DuplicateMessage(EntryType type);

// What is asked before an entry is deleted for good: the question's pattern, whose "%1" stands
// for the name asked about, and that name; a translation takes the pattern before the name
// goes in.
struct DeleteQuestionParts {
    std::u16string_view Pattern;
    WideString Name;
};
DeleteQuestionParts DeleteQuestionOf(const ReminderEntry& entry);
WideString DeleteQuestion(const ReminderEntry& entry);

}  // namespace fen
