#include "data/entry_rules.h"

#include <algorithm>

namespace fen {

bool IsTaskPeriod(int32_t days) {
    return std::find(TaskPeriods.begin(), TaskPeriods.end(), days) != TaskPeriods.end();
}

bool TaskTextMissing(bool taskScheduled, const WideString& taskText) {
    if (!taskScheduled) return false;
    WideString trimmed = taskText;
    trimmed.Trim();
    return trimmed.IsEmpty();
}

std::u16string_view DuplicateMessage(EntryType type) {
    if (type == EntryType::Occasion)
        return u"An occasion with this description already exists. This item will not be saved.";
    return u"There is an existing entry for this name. This item will not be saved.";
}

WideString DeleteQuestion(const ReminderEntry& entry) {
    if (entry.Type == EntryType::Birthday)
        return WideString(u"Permanently remove birthday for '") + entry.DisplayName() +
               WideString(u"'?");
    return WideString(u"Permanently remove occasion of '") + entry.Description + WideString(u"'?");
}

}  // namespace fen
