/*
 * Forwards the test setters to the clock's override slots, which TodayGuard and LocaleGuard set
 * and clear.
 */
#include "testing/clock_guards.h"

#include "platform/clock/overrides.h"

namespace fen::platform {

void SetTodayForTesting(std::optional<CalendarDate> today) {
    internal::TodayOverride() = today;
}

void SetLocaleForTesting(std::optional<std::string> localeName) {
    internal::LocaleOverride() = std::move(localeName);
}

}  // namespace fen::platform
