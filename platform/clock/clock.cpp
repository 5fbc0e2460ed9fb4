/*
 * Gives today's local date and a date in the user's short locale format. In the tests' build each
 * first looks at an override that the guards set, so a fixed day or locale replaces the real one.
 */
#include "platform/clock/clock.h"

#include <QDate>
#include <QLocale>
#include <ctime>

#include "platform/clock/overrides.h"

namespace fen::platform {

#if FEN_TEST_SEAMS
namespace internal {

std::optional<CalendarDate>& TodayOverride() {
    static std::optional<CalendarDate> today;
    return today;
}

std::optional<std::string>& LocaleOverride() {
    static std::optional<std::string> name;
    return name;
}

}  // namespace internal
#endif

namespace {

QLocale UserLocale() {
#if FEN_TEST_SEAMS
    if (internal::LocaleOverride())
        return QLocale(QString::fromStdString(*internal::LocaleOverride()));
#endif
    return QLocale::system();
}

}  // namespace

CalendarDate LocalToday() {
#if FEN_TEST_SEAMS
    if (internal::TodayOverride()) return *internal::TodayOverride();
#endif
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so 29 February 2004 comes back as 104, 1, 29.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::u16string FormatShortDate(CalendarDate date) {
    const QDate qdate(date.Year, date.Month, date.Day);
    // An impossible day such as 29 February 2001 gives an empty text.
    if (!qdate.isValid()) return {};
    return UserLocale().toString(qdate, QLocale::ShortFormat).toStdU16String();
}

}  // namespace fen::platform
