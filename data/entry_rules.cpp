/*
 * Holds the checks and refusal texts shared by the entry editors. It covers whether a day count is
 * one of the offered task periods, whether a scheduled task's text is empty once trimmed, and
 * which duplicate message fits the entry's type. It also builds the delete question from the
 * pattern and name that DeleteQuestionOf chooses.
 */
#include "data/entry_rules.h"

#include <algorithm>

namespace fen {

bool IsTaskPeriod(int32_t days) {
    return std::find(TaskPeriods.begin(), TaskPeriods.end(), days) != TaskPeriods.end();
}

bool TaskTextMissing(bool taskScheduled, const WideString& taskText) {
    if (!taskScheduled) return false;
    // A copy is trimmed so the caller's text stays as typed, and a text of only blanks counts as
    // missing.
    WideString trimmed = taskText;
    trimmed.Trim();
    return trimmed.IsEmpty();
}

std::u16string_view DuplicateMessage(EntryType type) {
    if (type == EntryType::Occasion) {
        return FEN_TR("Message",
                      "An occasion with this description already exists. This item will not be "
                      "saved.");
    }
    return FEN_TR("Message",
                  "There is an existing entry for this name. This item will not be saved.");
}

DeleteQuestionParts DeleteQuestionOf(const ReminderEntry& entry) {
    if (entry.Type == EntryType::Birthday)
        return {FEN_TR("Message", "Permanently remove birthday for '%1'?"), entry.DisplayName()};
    return {FEN_TR("Message", "Permanently remove occasion of '%1'?"), entry.Description};
}

WideString DeleteQuestion(const ReminderEntry& entry) {
    const DeleteQuestionParts parts = DeleteQuestionOf(entry);
    // Only the first "%1" is replaced: "Permanently remove occasion of '%1'?" with "Party" gives
    // "Permanently remove occasion of 'Party'?".
    const size_t at = parts.Pattern.find(u"%1");
    return WideString(parts.Pattern.substr(0, at)) + parts.Name +
           WideString(parts.Pattern.substr(at + 2));
}

}  // namespace fen
