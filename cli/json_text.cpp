/*
 * Builds pieces of JSON text for the command output: string literals with their escapes, and an
 * entry's date as a "date" and a "year" field.
 */
#include "cli/json_text.h"

#include <cstdio>

namespace fen {

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string JsonDateFields(int32_t day, int32_t month, int32_t year) {
    char date[16];
    // Year 0 means the year is unknown: day 5, month 5 gives "--05-05" and "year": null, while
    // 1980 gives "1980-05-05" and "year": 1980.
    if (year == 0) {
        std::snprintf(date, sizeof date, "--%02d-%02d", static_cast<int>(month),
                      static_cast<int>(day));
    } else {
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", static_cast<int>(year),
                      static_cast<int>(month), static_cast<int>(day));
    }
    return std::string(", \"date\": \"") + date +
           "\", \"year\": " + (year == 0 ? std::string("null") : std::to_string(year));
}

}  // namespace fen
