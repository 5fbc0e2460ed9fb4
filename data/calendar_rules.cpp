/*
 * Leap years, month lengths and date validity for entries. IsValidDate uses DaysInMonth, which
 * uses IsLeapYear, so the unknown year 0 allows 29 February.
 */
#include "data/calendar_rules.h"

namespace fen {

namespace {

constexpr int32_t MinKnownYear = 1900;
constexpr int32_t MaxKnownYear = 2099;

}  // namespace

bool IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DaysInMonth(int32_t month, int32_t year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return IsLeapYear(year) ? 29 : 28;
        default:
            return 31;
    }
}

bool IsValidDate(int32_t day, int32_t month, int32_t year) {
    // Year 0 skips the range check; 1899 or 2100 fails it.
    if (year != 0 && (year < MinKnownYear || year > MaxKnownYear)) return false;
    if (month < 1 || month > 12) return false;
    return day >= 1 && day <= DaysInMonth(month, year);
}

}  // namespace fen
