#include "platform/language/language.h"

#include <gtest/gtest.h>

#include <string>

namespace fen::platform {
namespace {

TEST(LanguageTest, FillInPutsValuesWhereThePatternSays) {
    struct Case {
        const char* Name;
        std::u16string Pattern;
        std::u16string Expected;
    };
    const Case cases[] = {
        {"in order", u"%1 in %2", u"a in b"},
        {"moved by a translation", u"%2 vor %1", u"b vor a"},
        {"a value with a percent sign stays as it is", u"%1!", u"a!"},
        {"a number without a value stays", u"%3 and %1", u"%3 and a"},
        {"a lone percent sign", u"100% %1", u"100% a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FillIn(c.Pattern, {u"a", u"b"}), c.Expected);
    }
    // A value is not read again for numbers of its own.
    EXPECT_EQ(FillIn(u"%1 %2", {u"%2", u"x"}), u"%2 x");
}

// Without a catalogue every text is its English source, counts put in as numbers.
TEST(LanguageTest, EnglishIsTheSourceItself) {
    UnloadTranslations();
    EXPECT_FALSE(TranslationActive());
    EXPECT_EQ(Translate("List", FEN_TR("List", "Tomorrow")), u"Tomorrow");
    EXPECT_EQ(TranslateCount("List", FEN_TR_N("List", "%n days to go"), 12), u"12 days to go");
    EXPECT_EQ(LocalMonthName(3), u"");
    EXPECT_EQ(LocalShortDate(5, 3, 0), u"");
}

}  // namespace
}  // namespace fen::platform
