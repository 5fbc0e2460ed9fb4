/*
 * Checks that TodayGuard fixes today only inside its scope, and that FormatShortDate follows the
 * locale guard and gives an empty text for an impossible day.
 */
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include "testing/clock_guards.h"

namespace fen::platform {
namespace {

TEST(ClockTest, TodayGuardFixesAndRestoresTheDate) {
    const CalendarDate real = LocalToday();
    {
        TodayGuard today(2004, 2, 29);
        EXPECT_EQ(LocalToday().Year, 2004);
        EXPECT_EQ(LocalToday().Month, 2);
        EXPECT_EQ(LocalToday().Day, 29);
    }
    // Outside the scope the real date is back.
    EXPECT_EQ(LocalToday().Year, real.Year);
}

TEST(ClockTest, ShortDateFollowsTheLocale) {
    struct Case {
        const char* locale;
        std::u16string expected;
    };
    const Case cases[] = {
        {"en_US", u"12/10/00"},
        {"de_DE", u"10.12.00"},
        {"sv_SE", u"2000-12-10"},
    };
    for (const Case& c : cases) {
        LocaleGuard locale(c.locale);
        EXPECT_EQ(FormatShortDate({2000, 12, 10}), c.expected) << c.locale;
    }
    // 2001 is no leap year, so its 29 February makes no valid QDate.
    EXPECT_TRUE(FormatShortDate({2001, 2, 29}).empty());
}

}  // namespace
}  // namespace fen::platform
