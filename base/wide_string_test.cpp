/*
 * Tests WideString mostly through named case tables: trimming only U+0020, ASCII-only lowering,
 * zero padding, ordering by unsigned units, ampersand doubling, extraction and search bounds,
 * cutting at the first zero unit or byte, and UTF-8 round trips with malformed input. Each case's
 * name is streamed into the failure message so a failing row can be identified.
 */
#include "base/wide_string.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

// Builds through the zero-terminated constructor so that expected values read as literals.
WideString W(const char16_t* text) {
    return WideString(text);
}

TEST(WideStringTest, TrimRemovesOnlySpaces) {
    struct Case {
        const char* name;
        const char16_t* input;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"spaces both ends", u"  Ann  ", u"Ann"},
        {"spaces only", u"   ", u""},
        {"empty", u"", u""},
        {"tab stays", u"\tAnn\t", u"\tAnn\t"},
        {"no-break space stays", u"\u00A0Ann ", u"\u00A0Ann"},
        {"inner spaces stay", u" Ann  Lee ", u"Ann  Lee"},
    };
    for (const Case& c : cases) {
        WideString s(c.input);
        s.Trim();
        EXPECT_EQ(s, W(c.expected)) << c.name;
    }
}

TEST(WideStringTest, ToLowerFoldsAsciiCapitalsOnly) {
    // É lies outside A to Z, so it stays capital while the ASCII letters fold.
    EXPECT_EQ(W(u"ÉLISE").ToLower(), W(u"Élise"));
    // '@' and '[' sit just outside A to Z, and '`' just below a, which shows the bounds are exact.
    EXPECT_EQ(W(u"AZ[@`az").ToLower(), W(u"az[@`az"));
}

TEST(WideStringTest, FromNumberPadsToWidth) {
    struct Case {
        int64_t value;
        int32_t width;
        const char16_t* expected;
    };
    // A value wider than the width is never cut, so 2004 with width 2 keeps four digits. Width 0
    // or 1 adds nothing.
    const Case cases[] = {
        {7, 2, u"07"}, {2004, 2, u"2004"}, {0, 2, u"00"}, {12, 2, u"12"},
        {5, 0, u"5"},  {5, 1, u"5"},       {0, 0, u"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideString::FromNumber(c.value, c.width), W(c.expected));
}

TEST(WideStringTest, LessComparesUnsignedUnitsWithPrefixFirst) {
    struct Case {
        const char* name;
        const char16_t* left;
        const char16_t* right;
        bool less;
    };
    // The last case compares units, not code points. 0xFFFD is above 0xD83D, so it sorts after a
    // surrogate pair even though every pair encodes a larger code point.
    const Case cases[] = {
        {"capital before small", u"Bob", u"bob", true},
        {"equal is not less", u"bob", u"bob", false},
        {"prefix first", u"Ann", u"Anna", true},
        {"longer after prefix", u"Anna", u"Ann", false},
        {"empty smallest", u"", u"a", true},
        {"empty not less than empty", u"", u"", false},
        {"accented above ascii", u"zoe", u"\u00C4rne", true},
        {"high surrogate above BMP letters", u"\uFFFD", u"\xD83D\xDE00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(W(c.left) < W(c.right), c.less) << c.name;
}

TEST(WideStringTest, DoubleAmpersands) {
    EXPECT_EQ(W(u"Tom & Jerry").DoubleAmpersands(), W(u"Tom && Jerry"));
    EXPECT_EQ(W(u"A&B&C").DoubleAmpersands(), W(u"A&&B&&C"));
    EXPECT_EQ(W(u"&&").DoubleAmpersands(), W(u"&&&&"));
    EXPECT_EQ(W(u"").DoubleAmpersands(), W(u""));
}

TEST(WideStringTest, ExtractingAndSearching) {
    const WideString name(u"abcdefghijklmnopqrstuvwxyz01234");  // 31 units
    const WideString cut = name.Left(30);
    EXPECT_EQ(cut.Length(), 30);
    // Left leaves a zero unit right after its result, and Data() exposes it.
    EXPECT_EQ(cut.Data()[30], u'\0');
    EXPECT_EQ(name.Mid(29), W(u"34"));
    EXPECT_EQ(name.Mid(1, 2), W(u"bc"));
    EXPECT_EQ(name.Right(2), W(u"34"));
    EXPECT_EQ(name.Right(99), name);
    EXPECT_EQ(W(u"").Mid(0), W(u""));
    EXPECT_EQ(W(u"").Right(3), W(u""));
    EXPECT_EQ(W(u"Tom & Jerry").FindFirstOf(W(u"&")), 4);
    // With no match, FindFirstOf gives the length, 3 here.
    EXPECT_EQ(W(u"Tom").FindFirstOf(W(u"&")), 3);
}

TEST(WideStringTest, ZeroTerminatedConstructionStopsAtFirstZero) {
    const char16_t text[] = {u'A', u'n', 0, u'x', 0};
    EXPECT_EQ(WideString(text).Length(), 2);
    // A null pointer is accepted and gives an empty string.
    EXPECT_EQ(WideString(static_cast<const char16_t*>(nullptr)).Length(), 0);
    WideString s(u"abc");
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(W(u"Ann") + W(u" ") + W(u"Lee"), W(u"Ann Lee"));
}

TEST(WideStringTest, EmptySourceExtractsEmpty) {
    const WideString empty;
    struct Case {
        const char* name;
        WideString result;
    };
    // Left(3) and Mid(1) exceed an empty string's length yet are accepted, because the empty check
    // comes before the range asserts.
    const Case cases[] = {
        {"left 0", empty.Left(0)},
        {"left past the end", empty.Left(3)},
        {"mid 1", empty.Mid(1)},
        {"mid 1, 2", empty.Mid(1, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.result.IsEmpty()) << c.name;
        EXPECT_EQ(c.result.Data()[0], u'\0') << c.name;
    }
}

TEST(WideStringTest, UnitsAndUtf8StopAtFirstZero) {
    const char16_t text[] = {u'A', u'n', 0, u'x'};
    struct Case {
        const char* name;
        WideString built;
        const char16_t* expected;
    };
    // The views carry explicit lengths so that a zero inside the data reaches the constructor.
    const Case cases[] = {
        {"units with a zero inside", WideString(std::u16string_view(text, 4)), u"An"},
        {"units starting with a zero", WideString(std::u16string_view(text + 2, 2)), u""},
        {"units without a zero", WideString(std::u16string_view(text, 2)), u"An"},
        {"UTF-8 with a zero inside", WideString::FromUtf8(std::string_view("\xC3\x84r\0ne", 6)),
         u"\u00C4r"},
        // A broken sequence before the zero still yields its replacement.
        {"UTF-8 cut by a zero", WideString::FromUtf8(std::string_view("a\xC3\0b", 4)), u"a\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.built.View(), std::u16string_view(c.expected)) << c.name;
        // Each result must still end in a zero unit right after its length.
        EXPECT_EQ(c.built.Data()[c.built.Length()], u'\0') << c.name;
    }
}

TEST(WideStringTest, Utf8RoundTripAndBadInput) {
    EXPECT_EQ(WideString::FromUtf8("\xC3\x84rne \xF0\x9F\x8E\x82").ToUtf8(),
              "\xC3\x84rne \xF0\x9F\x8E\x82");
    // A four-byte sequence lies above U+FFFF and so takes two units.
    EXPECT_EQ(WideString::FromUtf8("\xF0\x9F\x8E\x82").Length(), 2);  // one surrogate pair
    // Truncated sequence, overlong form and encoded surrogate each become replacements.
    EXPECT_EQ(WideString::FromUtf8("a\xC3"), W(u"a\uFFFD"));
    // The overlong form yields one replacement for its lead and one for the stray continuation
    // byte.
    EXPECT_EQ(WideString::FromUtf8("\xC0\xAF"), W(u"\uFFFD\uFFFD"));
    // The encoded surrogate is rejected, and its two continuation bytes then fail as leads, giving
    // three units.
    EXPECT_EQ(WideString::FromUtf8("\xED\xA0\x80").Length(), 3);
    // A lone surrogate unit cannot be written as UTF-8.
    EXPECT_EQ(W(u"x\xD800y").ToUtf8(), "x\xEF\xBF\xBDy");
}

TEST(WideStringTest, FailedComparisonsShowTheTexts) {
    // Inner quotes are not escaped: the output is the UTF-8 text between one outer pair of quotes.
    EXPECT_EQ(testing::PrintToString(WideString(u"Zo\u00EB & \"Al\"")), "\"Zo\xC3\xAB & \"Al\"\"");
}

}  // namespace
}  // namespace fen
