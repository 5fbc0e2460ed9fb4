#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace fen {

// A counted, zero-terminated string of UTF-16 code units: the one text type of the program.
// Case folding and trimming touch ASCII units only, so results never depend on a locale.
// Surrogate pairs are plain units everywhere.
class WideString {
public:
    WideString() = default;
    // These three keep only the text before the first zero unit, as every zero-terminated
    // text is read: a zero inside outside data never ends up in the middle of a name.
    WideString(const char16_t* zeroTerminated);  // NOLINT(google-explicit-constructor)
    explicit WideString(std::u16string_view units);
    // Invalid UTF-8 becomes U+FFFD, one per bad byte.
    static WideString FromUtf8(std::string_view utf8);
    // Decimal text of a non-negative value, padded with "0" on the left up to minWidth units.
    static WideString FromNumber(int64_t value, int32_t minWidth = 0);

    // Unpaired surrogates become U+FFFD.
    std::string ToUtf8() const;
    // The same conversion of any units, appended to out: a long text written a field at a time
    // needs no string per field.
    static void AppendUtf8(std::u16string_view units, std::string& out);

    int32_t Length() const { return static_cast<int32_t>(Units.size()); }
    bool IsEmpty() const { return Units.empty(); }
    void Clear();
    // Always followed by a zero unit.
    const char16_t* Data() const { return Units.c_str(); }
    std::u16string_view View() const { return Units; }
    char16_t At(int32_t index) const;

    WideString operator+(const WideString& other) const;
    WideString& operator+=(const WideString& other);

    // An empty string gives an empty result from Left, Mid and Right whatever is asked.
    // The first n units; n must not exceed the length.
    WideString Left(int32_t n) const;
    // n units from index; n == -1 takes the rest.
    WideString Mid(int32_t index, int32_t n = -1) const;
    // The last min(n, length) units.
    WideString Right(int32_t n) const;

    // Index of the first unit that is in the set; the length when there is none.
    int32_t FindFirstOf(const WideString& set) const;

    bool operator==(const WideString& other) const { return Units == other.Units; }
    // Unit by unit as unsigned 16-bit numbers; a proper prefix is smaller.
    bool operator<(const WideString& other) const { return Units < other.Units; }

    // Only A to Z change; accented letters and every other unit stay as they are.
    WideString ToLower() const;
    // Removes U+0020 from both ends and nothing else: tabs and no-break spaces stay.
    void Trim();
    // Every "&" becomes "&&" so that a text drawn with mnemonic prefixes shows it once.
    WideString DoubleAmpersands() const;

private:
    std::u16string Units;
};

// The text in double quotes as UTF-8, so that a failed comparison shows both texts.
void PrintTo(const WideString& text, std::ostream* out);

}  // namespace fen
