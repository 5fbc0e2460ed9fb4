/*
 * Implements WideString over a std::u16string, with UTF-8 conversion both ways and a few
 * ASCII-only edits. FromUtf8 cuts the input at its first zero byte, decodes one sequence at a time
 * with DecodeUtf8 and writes each code point as one or two units through AppendUtf16. ToUtf8 and
 * AppendUtf8 walk the units back, joining surrogate pairs and encoding each code point through
 * AppendCodePoint. Malformed input in either direction becomes U+FFFD instead of failing. Left,
 * Mid, Right and FromNumber build their results through the u16string_view constructor, which
 * stops at any zero unit.
 */
#include "base/wide_string.h"

#include <algorithm>
#include <cassert>
#include <ostream>

namespace fen {

namespace {

constexpr char16_t Space = u' ';
constexpr char16_t Ampersand = u'&';
// U+FFFD, the Unicode replacement character, written for each undecodable byte and each unpaired
// surrogate.
constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Code points below U+10000 take one unit. Higher ones have 0x10000 subtracted and are split into
// a high and a low surrogate of 10 bits each, so U+10000 gives D800 DC00 and U+10FFFF gives DBFF
// DFFF.
void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Encodes one code point as 1 to 4 bytes, with the sequence length in the lead byte's high bits.
// For U+00E9, 0xE9 >> 6 = 3 under 0xC0 gives C3, then 0xE9 & 0x3F = 0x29 under 0x80 gives A9.
void AppendCodePoint(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
        return;
    }
    if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        return;
    }
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        return;
    }
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

// Decodes one UTF-8 sequence at text[pos]; rejects overlong forms, surrogates and values
// above U+10FFFF so that every byte of a bad sequence yields its own replacement character.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // The lead's high bits give the count of continuation bytes and the smallest value allowed at
    // that length. A continuation byte (10xxxxxx), or 0xF8 and above, used as a lead falls to the
    // else branch.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return Replacement;
    }
    // The whole sequence must fit. With extra = 2 the last byte needed is at pos + 2, so pos + 2
    // must be below the size.
    if (pos + static_cast<size_t>(extra) >= text.size()) {
        ++pos;
        return Replacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
        // Only the lead is consumed, so the byte that broke the sequence is decoded again as a
        // lead of its own.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return Replacement;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms fail the minimum. C0 AF builds 0x2F, which is below 0x80, so it yields one
    // replacement, and AF then yields another.
    if (codePoint < minimum || codePoint > 0x10FFFF || IsHighSurrogate(codePoint) ||
        IsLowSurrogate(codePoint)) {
        ++pos;
        return Replacement;
    }
    pos += static_cast<size_t>(extra) + 1;
    return codePoint;
}

}  // namespace

WideString::WideString(const char16_t* zeroTerminated) {
    // A null pointer leaves the string empty.
    if (zeroTerminated) Units = zeroTerminated;
}

// find gives npos when there is no zero, and substr(0, npos) keeps the whole view.
WideString::WideString(std::u16string_view units) : Units(units.substr(0, units.find(u'\0'))) {}

WideString WideString::FromUtf8(std::string_view utf8) {
    // A zero byte is always U+0000, never part of a longer sequence.
    utf8 = utf8.substr(0, utf8.find('\0'));
    WideString result;
    // Each input byte yields at most one unit, since four bytes become two units, so the byte
    // count is an upper bound on the length.
    result.Units.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size())
        AppendUtf16(result.Units, DecodeUtf8(utf8, pos));
    return result;
}

WideString WideString::FromNumber(int64_t value, int32_t minWidth) {
    assert(value >= 0 && "only non-negative numbers are formatted");
    std::u16string digits;
    do {
        // Digits come out least significant first and are padded at the end, then reversed. For 7
        // with width 2 this gives "7", then "70", then "07". The do loop makes 0 give "0".
        digits.push_back(static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    while (static_cast<int32_t>(digits.size()) < minWidth)
        digits.push_back(u'0');
    std::reverse(digits.begin(), digits.end());
    return WideString(digits);
}

std::string WideString::ToUtf8() const {
    std::string out;
    out.reserve(Units.size());
    AppendUtf8(Units, out);
    return out;
}

void WideString::AppendUtf8(std::u16string_view units, std::string& out) {
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit < 0x80) {
            // A run of ASCII, most text, is written a unit a byte in one go.
            size_t end = i + 1;
            while (end < units.size() && units[end] < 0x80)
                ++end;
            const size_t at = out.size();
            out.resize(at + (end - i));
            for (size_t k = i; k < end; ++k)
                out[at + (k - i)] = static_cast<char>(units[k]);
            // Setting end - 1 lets the for loop's ++i land on the first non-ASCII unit.
            i = end - 1;
            continue;
        }
        // A high surrogate followed by a low one forms one code point of four UTF-8 bytes, and the
        // low unit is consumed with it.
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            const char32_t low = units[++i];
            AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            continue;
        }
        // This catches a high surrogate at the end or before a non-low unit, and any low surrogate
        // reached here: each is unpaired.
        if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendCodePoint(out, Replacement);
            continue;
        }
        AppendCodePoint(out, unit);
    }
}

void WideString::Clear() {
    // Swapping with a fresh string also drops the buffer, which clear() need not release.
    std::u16string().swap(Units);
}

char16_t WideString::At(int32_t index) const {
    assert(index >= 0 && index <= Length() && "unit index out of range");
    // index == Length() is allowed and returns the terminating zero that c_str() guarantees.
    return Units.c_str()[index];
}

WideString WideString::operator+(const WideString& other) const {
    WideString result;
    result.Units.reserve(Units.size() + other.Units.size());
    result.Units = Units;
    result.Units += other.Units;
    return result;
}

WideString& WideString::operator+=(const WideString& other) {
    Units += other.Units;
    return *this;
}

WideString WideString::Left(int32_t n) const {
    // The empty case returns before the assert, so any n is accepted on an empty string.
    if (IsEmpty()) return {};
    assert(n >= 0 && n <= Length() && "Left takes at most the whole string");
    return WideString(View().substr(0, static_cast<size_t>(n)));
}

WideString WideString::Mid(int32_t index, int32_t n) const {
    if (IsEmpty()) return {};
    assert(index >= 0 && index <= Length() && "Mid starts inside the string");
    const int32_t available = Length() - index;
    // A negative n, or one past the end, takes what is left. On 31 units, Mid(29) takes 31 - 29 =
    // 2.
    const int32_t count = (n < 0 || n > available) ? available : n;
    return WideString(View().substr(static_cast<size_t>(index), static_cast<size_t>(count)));
}

WideString WideString::Right(int32_t n) const {
    // n is clamped to 0 .. Length, so Right(99) of 31 units is the whole string and a negative n
    // gives an empty one.
    const int32_t count = std::clamp(n, 0, Length());
    return WideString(View().substr(static_cast<size_t>(Length() - count)));
}

int32_t WideString::FindFirstOf(const WideString& set) const {
    const size_t pos = Units.find_first_of(set.Units);
    // npos is mapped to the length, so the result can serve directly as a count for Left.
    return pos == std::u16string::npos ? Length() : static_cast<int32_t>(pos);
}

WideString WideString::ToLower() const {
    WideString result(*this);
    for (char16_t& unit : result.Units) {
        // Adding 32 maps 'A' (0x41) to 'a' (0x61). Units outside A to Z are left as they are.
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
    }
    return result;
}

void WideString::Trim() {
    const size_t first = Units.find_first_not_of(Space);
    if (first == std::u16string::npos) {
        Clear();
        return;
    }
    // In place: most texts have nothing to trim, and a copy would cost an allocation each.
    const size_t last = Units.find_last_not_of(Space);
    // The tail is erased first so that first still indexes the same unit when the head is erased.
    Units.erase(last + 1);
    Units.erase(0, first);
}

WideString WideString::DoubleAmpersands() const {
    WideString result;
    result.Units.reserve(Units.size());
    for (char16_t unit : Units) {
        result.Units.push_back(unit);
        // The reserve covers the old size only, and each ampersand adds one unit beyond it.
        if (unit == Ampersand) result.Units.push_back(Ampersand);
    }
    return result;
}

// gtest's printer finds this function through argument-dependent lookup when it shows failed
// comparisons.
void PrintTo(const WideString& text, std::ostream* out) {
    *out << '"' << text.ToUtf8() << '"';
}

}  // namespace fen
