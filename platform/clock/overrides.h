#pragma once

#include <optional>
#include <string>

#include "platform/clock/clock.h"

// Where the clock takes a fixed today and a named locale in place of the user's. Empty until
// testing/ (clock_guards.h) fills them: the program never does.
namespace fen::platform::internal {

std::optional<CalendarDate>& TodayOverride();
std::optional<std::string>& LocaleOverride();

}  // namespace fen::platform::internal
