#include "cli/terminal_text.h"

#include <cstdint>

#include "base/wide_string.h"

namespace fen {

namespace {

constexpr char Hex[] = "0123456789ABCDEF";

// Code points at or above 0x80 that are escaped: C1 controls, the Arabic letter mark, the
// left-to-right and right-to-left marks, the line and paragraph separators, the embeddings
// and overrides, and the isolates.
bool IsHiddenControl(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendByteEscape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += Hex[byte >> 4];
    out += Hex[byte & 0xF];
}

void AppendUnitEscape(std::string& out, char32_t c) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += Hex[(c >> shift) & 0xF];
}

// The escape of an ASCII unit, or nothing when it passes as it is.
bool AppendAsciiEscape(std::string& out, char32_t c, TerminalUse use = TerminalUse::Field) {
    if (use == TerminalUse::Message && (c == '\\' || c == '\t' || c == '\n')) return false;
    switch (c) {
        case '\\':
            out += "\\\\";
            return true;
        case '\t':
            out += "\\t";
            return true;
        case '\n':
            out += "\\n";
            return true;
        case '\r':
            out += "\\r";
            return true;
        default:
            break;
    }
    if (c >= 0x20 && c != 0x7F) return false;
    AppendByteEscape(out, static_cast<unsigned char>(c));
    return true;
}

// The length of the UTF-8 sequence at text[at] and its code point, or 0 when the bytes there
// are no well-formed sequence (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& c) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

void AppendTerminalText(std::string& out, std::string_view utf8, TerminalUse use) {
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            if (!AppendAsciiEscape(out, lead, use)) out += static_cast<char>(lead);
            ++i;
            continue;
        }
        char32_t c = 0;
        const size_t length = DecodeUtf8(utf8, i, c);
        if (length == 0) {
            AppendByteEscape(out, lead);
            ++i;
            continue;
        }
        if (IsHiddenControl(c)) {
            AppendUnitEscape(out, c);
        } else {
            out.append(utf8.substr(i, length));
        }
        i += length;
    }
}

void AppendTerminalText(std::string& out, std::u16string_view units) {
    // Runs of units that pass are converted to UTF-8 in one go; a long listing is mostly such.
    size_t start = 0;
    const auto flush = [&](size_t end) {
        WideString::AppendUtf8(units.substr(start, end - start), out);
    };
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0x20 && unit < 0x7F && unit != u'\\') continue;
        if (unit >= 0xA0 && !IsHiddenControl(unit) && (unit < 0xD800 || unit > 0xDFFF)) continue;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        flush(i);
        if (unit < 0x80) {
            AppendAsciiEscape(out, unit);
        } else {
            AppendUnitEscape(out, unit);
        }
        start = i + 1;
    }
    flush(units.size());
}

std::string TerminalText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendTerminalText(out, utf8);
    return out;
}

}  // namespace fen
