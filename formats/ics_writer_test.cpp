/*
 * Checks IcsEscapeText against a table of inputs and expected outputs. IcsFoldLine is tested by
 * splitting its output at each CRLF, measuring every physical line, checking that each
 * continuation starts with a space, and joining the lines back for comparison with the input.
 */
#include "formats/ics_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fen::formats {
namespace {

TEST(IcsWriterTest, EscapesText) {
    struct Case {
        const char* name;
        std::string in, want;
    };
    // The "other controls" input is built with an explicit length of 3 so that the \x01 and \x7F
    // octets are kept exactly.
    const Case cases[] = {
        {"plain", "Ann Lee", "Ann Lee"},
        {"comma and semicolon", "Smith, Jones; party", "Smith\\, Jones\\; party"},
        {"backslash", "a\\b", "a\\\\b"},
        {"line feed", "a\nb", "a\\nb"},
        {"CR LF is one break", "a\r\nb", "a\\nb"},
        {"lone CR", "a\rb", "a\\nb"},
        {"tab stays", "a\tb", "a\tb"},
        {"other controls become spaces", std::string("a\x01\x7F", 3) + "b", "a  b"},
        {"UTF-8 untouched", "Zo\xC3\xAB", "Zo\xC3\xAB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IcsEscapeText(c.in), c.want) << c.name;
}

TEST(IcsWriterTest, FoldsAt75OctetsWithoutSplittingUtf8) {
    struct Case {
        const char* name;
        std::string in;
        std::vector<size_t> octets;  // of each physical line, without CRLF, space included
    };
    const std::string euro = "\xE2\x82\xAC";  // three octets
    // In the "long" case, 152 octets give 75 on the first line, then a space plus 74, then a space
    // plus the last 3, which is 4.
    const Case cases[] = {
        {"short", "SUMMARY:x", {9}},
        {"exactly 75", std::string(75, 'a'), {75}},
        {"76 folds", std::string(76, 'a'), {75, 2}},
        {"long", std::string(75 + 74 + 3, 'a'), {75, 75, 4}},
        // 73 octets, then a sequence that would straddle octet 75: it moves whole.
        {"euro at the edge", std::string(73, 'a') + euro + "b", {73, 5}},
        {"euro fits", std::string(72, 'a') + euro + "b", {75, 2}},
    };
    for (const Case& c : cases) {
        const std::string folded = IcsFoldLine(c.in);
        std::vector<size_t> octets;
        std::string unfolded;
        size_t start = 0;
        for (size_t end; (end = folded.find("\r\n", start)) != std::string::npos; start = end + 2) {
            octets.push_back(end - start);
            const std::string line = folded.substr(start, end - start);
            // Dropping the leading space of every line after the first must give back the input,
            // which shows that folding inserted nothing but CRLF and a space.
            unfolded += start == 0 ? line : line.substr(1);
            if (start != 0) {
                EXPECT_EQ(line[0], ' ') << c.name;
            }
        }
        // start reaches the end of the output only if the last CRLF closes it, with nothing left
        // after it.
        EXPECT_EQ(start, folded.size()) << c.name << ": ends with CRLF";
        EXPECT_EQ(octets, c.octets) << c.name;
        EXPECT_EQ(unfolded, c.in) << c.name;
    }
}

}  // namespace
}  // namespace fen::formats
