/*
 * Maps year-list rows to years and back. Row 0 is "Unknown", and rows from 1 count down from the
 * current year. An extra entry year goes at row 1 when it is later than the current year, pushing
 * the listed years down one row; otherwise it goes at the last row.
 */
#include "editors/year_list.h"

#include "platform/language/language.h"

namespace fen {

namespace {

constexpr int32_t LowestValidYear = 1900;
constexpr int32_t HighestValidYear = 2099;

}  // namespace

YearList::YearList(int32_t currentYear, int32_t entryYear) : Current(currentYear) {
    const bool valid = entryYear >= LowestValidYear && entryYear <= HighestValidYear;
    const bool listed = entryYear >= LowestListedYear() && entryYear <= Current;
    // Example: current 2026, entry 1926. The year is valid but below 1927, the lowest listed year,
    // so Extra is 1926, Count is 102 and 1926 sits at row 101.
    if (valid && !listed) Extra = entryYear;
}

int32_t YearList::Count() const {
    return 1 + ListedYears + (Extra != 0 ? 1 : 0);
}

int32_t YearList::YearAt(int32_t index) const {
    if (index < 1 || index >= Count()) return 0;
    if (Extra > Current) {
        if (index == 1) return Extra;
        // Example: current 2026, Extra 2027: row 1 gives 2027 and row 2 gives 2026.
        return Current - index + 2;
    }
    if (Extra != 0 && index == Count() - 1) return Extra;
    return Current - index + 1;
}

int32_t YearList::IndexOf(int32_t year) const {
    if (year == 0) return 0;
    // Example: Extra 1926 with current 2026 gives Count() - 1, which is 101.
    if (Extra != 0 && year == Extra) return Extra > Current ? 1 : Count() - 1;
    if (year < LowestListedYear() || year > Current) return 0;
    const int32_t shift = Extra > Current ? 1 : 0;
    // Example: current 2026, no extra: 2026 is row 1 and 1927 row 100; with Extra 2027, 2026 moves
    // to row 2.
    return Current - year + 1 + shift;
}

WideString YearList::TextAt(int32_t index) const {
    // Row 0 is always the translated "Unknown"; every other row, even one past the end, goes
    // through YearAt.
    if (index == 0) return WideString(platform::Translate("Editor", FEN_TR("Editor", "Unknown")));
    return WideString::FromNumber(YearAt(index), 4);
}

}  // namespace fen
