#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fen {

// A JSON string literal, quotes included, for UTF-8 text: quotes, backslashes and control
// characters are escaped; everything else passes as it is.
std::string JsonString(std::string_view utf8);

// The JSON fields of an entry's date, each after ", ": "date" as vCard writes it
// ("1980-03-10", or "--03-10" when the year is unknown) and "year" (null when unknown).
std::string JsonDateFields(int32_t day, int32_t month, int32_t year);

}  // namespace fen
