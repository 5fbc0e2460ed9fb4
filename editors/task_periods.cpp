/*
 * Maps add-task list rows to the periods in TaskPeriods and back. Any row or period off the list
 * falls to the last entry.
 */
#include "editors/task_periods.h"

#include "data/entry_rules.h"

#include "platform/language/language.h"

namespace fen {

namespace {

constexpr const auto& Periods = TaskPeriods;
static_assert(Periods.size() == TaskPeriodCount);
constexpr int32_t LastIndex = TaskPeriodCount - 1;

}  // namespace

WideString TaskPeriodText(int32_t index) {
    // The row's text is built from its period, so the text and the saved value cannot disagree.
    return WideString(platform::TranslateCount("Editor", FEN_TR_N("Editor", "%n days before"),
                                               TaskPeriodAt(index)));
}

int32_t TaskPeriodAt(int32_t index) {
    // Also catches the last row itself, which gives the same value.
    if (index < 0 || index >= LastIndex) return Periods[LastIndex];
    return Periods[static_cast<size_t>(index)];
}

int32_t TaskPeriodIndex(int32_t period) {
    // The search stops before the last row; any period not found earlier lands there, the last
    // period included.
    for (int32_t i = 0; i < LastIndex; ++i) {
        if (Periods[static_cast<size_t>(i)] == period) return i;
    }
    return LastIndex;
}

}  // namespace fen
