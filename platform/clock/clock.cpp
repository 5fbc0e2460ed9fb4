#include "platform/clock/clock.h"

#include "platform/clock/overrides.h"

#include <QDate>
#include <QLocale>
#include <ctime>

namespace fen::platform {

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

namespace {

using internal::LocaleOverride;
using internal::TodayOverride;

QLocale UserLocale() {
    if (LocaleOverride()) return QLocale(QString::fromStdString(*LocaleOverride()));
    return QLocale::system();
}

}  // namespace

CalendarDate LocalToday() {
    if (TodayOverride()) return *TodayOverride();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::u16string FormatShortDate(CalendarDate date) {
    const QDate qdate(date.Year, date.Month, date.Day);
    if (!qdate.isValid()) return {};
    return UserLocale().toString(qdate, QLocale::ShortFormat).toStdU16String();
}

}  // namespace fen::platform
