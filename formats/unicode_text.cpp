/*
 * Converts text between UTF-16 and UTF-8 strictly, returning false on an unpaired surrogate, a
 * truncated, overlong or out-of-range sequence instead of substituting a character, and lowercases
 * only the ASCII letters. Each converter clears its output first, so after a failure the output
 * holds only what was converted before the bad unit.
 */
#include "formats/unicode_text.h"

namespace fen::formats {

bool Utf16ToUtf8(std::u16string_view units, std::string& utf8) {
    utf8.clear();
    utf8.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t codePoint = units[i];
        // A low surrogate reached here has no high surrogate before it.
        if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            if (i + 1 >= units.size()) return false;
            const char32_t low = units[i + 1];
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low surrogate that was just combined.
            ++i;
        }
        // The byte count follows the range: one below 0x80, two below 0x800, three below 0x10000,
        // else four, since a combined pair never exceeds 0x10FFFF.
        if (codePoint < 0x80) {
            utf8.push_back(static_cast<char>(codePoint));
        } else if (codePoint < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }
    return true;
}

bool Utf8ToUtf16(std::string_view utf8, std::u16string& units) {
    units.clear();
    // Each UTF-8 byte yields at most one unit (four bytes give two), so this is enough capacity.
    units.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        if (lead < 0x80) {
            units.push_back(lead);
            ++pos;
            continue;
        }
        int extra = 0;
        char32_t codePoint = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at pos + extra, which must lie inside the data.
        if (pos + static_cast<size_t>(extra) >= utf8.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[pos + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, such as C0 80 decoding to 0, below the minimum for its length.
        if (codePoint < minimum || codePoint > 0x10FFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
        if (codePoint < 0x10000) {
            units.push_back(static_cast<char16_t>(codePoint));
        } else {
            // 0x1F600 becomes 0xF600, giving the pair D83D DE00.
            codePoint -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        }
        pos += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Bytes from 0x80 up are left as they are, so UTF-8 sequences pass through unchanged.
std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return lower;
}

std::u16string AsciiLower(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    }
    return lower;
}

}  // namespace fen::formats
