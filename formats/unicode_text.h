#pragma once

#include <string>
#include <string_view>

namespace fen::formats {

// Strict conversions between UTF-16 and UTF-8 for names and texts that must come back
// unchanged: each fails (returns false) instead of replacing what it cannot represent, such
// as an unpaired surrogate or a malformed byte sequence.
bool Utf16ToUtf8(std::u16string_view units, std::string& utf8);
bool Utf8ToUtf16(std::string_view utf8, std::u16string& units);

// Only A to Z change, as everywhere a name is compared without regard to case.
std::string AsciiLower(std::string_view text);
std::u16string AsciiLower(std::u16string_view text);

}  // namespace fen::formats
