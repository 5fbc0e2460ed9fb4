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
    if (year != 0 && (year < MinKnownYear || year > MaxKnownYear)) return false;
    if (month < 1 || month > 12) return false;
    return day >= 1 && day <= DaysInMonth(month, year);
}

int64_t DayNumber(int32_t year, int32_t month, int32_t day) {
    // Counts from 1 March so that the leap day is the last day of the counted year.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
    const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace fen
