/*
 * Checks FitPastedText against a table of cases: the cut at the first line break, control
 * characters that are dropped without taking room, a negative room meaning no limit, and a
 * surrogate pair either kept whole or left out.
 */
#include "platform/window/pasted_text.h"

#include <gtest/gtest.h>

namespace fen::platform {
namespace {

TEST(PastedTextTest, FirstLineWithoutControlsWithinTheRoom) {
    struct Case {
        const char* Name;
        std::u16string Text;
        int32_t Room;
        std::u16string Expected;
    };
    const Case cases[] = {
        {"no limit", u"mary ann", -1, u"mary ann"},
        {"cut at the room", u"abcdefgh", 3, u"abc"},
        {"no room left", u"abc", 0, u""},
        {"first line only", u"ann\nbob", -1, u"ann"},
        {"a carriage return ends the line too", u"ann\r\nbob", -1, u"ann"},
        {"tabs and other controls dropped",
         u"a\tb\x7f"
         u"c",
         -1, u"abc"},
        {"controls do not count against the room", u"\ta\tb\tc", 2, u"ab"},
        // U+1F382 takes two units: half of it would draw as a box.
        {"a surrogate pair is not split", u"ab\U0001F382", 3, u"ab"},
        {"a whole pair fits", u"ab\U0001F382", 4, u"ab\U0001F382"},
    };
    for (const Case& c : cases) {
        // For "ab" plus U+1F382 with room 3, the four units are cut to three, the last one is a
        // high surrogate, and it is popped, leaving "ab".
        EXPECT_EQ(FitPastedText(c.Text, c.Room), c.Expected) << c.Name;
    }
}

}  // namespace
}  // namespace fen::platform
