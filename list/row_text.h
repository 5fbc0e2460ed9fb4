#pragma once

#include "base/wide_string.h"

namespace fen {

class ReminderEntry;

// The third line of a row: how many days remain, with the age or the years where known
// ("Birthday in 12 days", "30 today", "5 years tomorrow", "Today").
WideString DaysPhrase(const ReminderEntry& entry);

// Day and month, two digits each, ordered by the user's short date format (asked afresh), and
// "/" with the year's last two digits when the year is known: "05/03/74", "12/24".
WideString DateText(const ReminderEntry& entry);
// The same with the order given, for callers that format many rows at once.
WideString DateText(const ReminderEntry& entry, bool monthFirst);

// The row as a screen reader reads it: name, phrase, date and the marks drawn, in words
// ("Ann Lee, 25 in 10 days, 10/03/80, card and gift").
WideString SpokenRowText(const ReminderEntry& entry);

}  // namespace fen
