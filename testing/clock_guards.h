#pragma once

#include <optional>
#include <string>

#include "platform/clock/clock.h"

namespace fen::platform {

// A fixed today and a named locale in place of the user's; nullopt puts the user's back.
void SetTodayForTesting(std::optional<CalendarDate> today);
void SetLocaleForTesting(std::optional<std::string> localeName);

// Fixes today's date for the life of the guard (tests only).
class TodayGuard {
public:
    explicit TodayGuard(CalendarDate today) { SetTodayForTesting(today); }
    TodayGuard(int32_t year, int32_t month, int32_t day)
        : TodayGuard(CalendarDate{year, month, day}) {}
    ~TodayGuard() { SetTodayForTesting(std::nullopt); }
    TodayGuard(const TodayGuard&) = delete;
    TodayGuard& operator=(const TodayGuard&) = delete;
    void Set(CalendarDate today) { SetTodayForTesting(today); }
};

// Uses a named locale ("en_US", "de_DE") in place of the user's (tests only).
class LocaleGuard {
public:
    explicit LocaleGuard(const std::string& localeName) { SetLocaleForTesting(localeName); }
    ~LocaleGuard() { SetLocaleForTesting(std::nullopt); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;
};

}  // namespace fen::platform
