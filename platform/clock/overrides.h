#pragma once

#include <optional>
#include <string>

#include "platform/clock/clock.h"

// Where the clock takes a fixed today and a named locale in place of the user's. Empty until
// testing/ (clock_guards.h) fills them; only the library's build for the tests has them
// (FEN_TEST_SEAMS, cmake/FenFolder.cmake).
namespace fen::platform::internal {

std::optional<CalendarDate>& TodayOverride();
std::optional<std::string>& LocaleOverride();

}  // namespace fen::platform::internal
