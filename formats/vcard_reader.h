#pragma once

// The contacts import reads vCard files with this reader, which makes these choices:
// - N gives the first (given) and last (family) name. A card whose N has no visible text takes
//   its FN as the first name, so a company card with a BDAY becomes a birthday with an age.
// - The first BDAY that can be read wins; later ones are ignored.
// - A date-time keeps the date as written; the time and its zone are ignored.
// - A birthday without a year has Year 0, which the import stores as an unknown year.
// - An anniversary comes from ANNIVERSARY (4.0), X-ANNIVERSARY, X-EVOLUTION-ANNIVERSARY or
//   X-KADDRESSBOOK-X-ANNIVERSARY, read as BDAY is; the first of them that can be read wins.
//   Apple's X-ABDATE counts only when the X-ABLABEL of its group says "anniversary" (its own
//   label "_$!<Anniversary>!$_" or a label of the user's holding the word), and only when the
//   card has none of the others: its other dates are any day the user cared to note.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar_date.h"

namespace fen::formats {

// What one card tells the contacts import. Only names, the birthday and the anniversary are
// read.
struct VCardContact {
    std::u16string FirstName;
    std::u16string LastName;
    // A birthday that names a real calendar day; Year is 0 when the card leaves the year out
    // ("--0415", Apple's omitted year). Absent when the card has none or it cannot be read.
    std::optional<CalendarDate> Birthday;
    // A BDAY was written, but none names a day of the calendar ("1981-02-29", "tomorrow").
    bool BirthdayUnreadable = false;
    // The same for the card's anniversary.
    std::optional<CalendarDate> Anniversary;
    bool AnniversaryUnreadable = false;
};

// Every card in the bytes of one vCard file (2.1, 3.0 or 4.0; UTF-8 with or without a BOM,
// UTF-16 with a BOM), in file order. Never fails: damaged lines are skipped, a card without
// END:VCARD ends at the next BEGIN:VCARD or at the end of the data.
std::vector<VCardContact> ReadVCards(std::string_view bytes);

// The same cards handed to visit one at a time, for a caller that keeps them in a form of its
// own: no list of every card is made.
void ReadVCards(std::string_view bytes, const std::function<void(VCardContact&&)>& visit);

// The date part of a BDAY (or anniversary) value, as real address books write it: "19700301",
// "1970-03-01", either followed by a time ("T102200Z", "T10:22:00+02:00"), "--0415" or "--04-15".
// The time and its zone are ignored, so the date is the one written. omitYear is Apple's
// X-APPLE-OMIT-YEAR: a date in that year has no year. Absent for anything else.
std::optional<CalendarDate> ParseVCardBirthday(std::u16string_view value,
                                               std::optional<int32_t> omitYear);

}  // namespace fen::formats
