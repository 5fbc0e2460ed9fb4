#include "platform/language/language.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>

// The catalogues are compiled into the program (translations/, Qt resource ":/i18n"), so that
// a build runs translated from its build folder as well as installed.
namespace fen::platform {

namespace {

struct Catalogue {
    std::unique_ptr<QTranslator> Translator;
    QLocale Locale;
};

Catalogue& Active() {
    static Catalogue catalogue;
    return catalogue;
}

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString Lookup(const char* context, std::u16string_view source, int n) {
    const QTranslator* translator = Active().Translator.get();
    const QString english = ToQString(source);
    if (!translator) return english;
    const QString found = translator->translate(context, english.toUtf8().constData(), nullptr, n);
    return found.isEmpty() ? english : found;
}

}  // namespace

namespace {

bool Load(const QLocale& locale) {
    UnloadTranslations();
    auto translator = std::make_unique<QTranslator>();
    // "fennimore_de_DE", then "fennimore_de", for each of the user's languages in turn.
    if (!translator->load(locale, QStringLiteral("fennimore"), QStringLiteral("_"),
                          QStringLiteral(":/i18n")))
        return false;
    Active().Translator = std::move(translator);
    Active().Locale = QLocale(Active().Translator->language());
    return true;
}

}  // namespace

bool LoadTranslations() {
    return Load(QLocale::system());
}

bool LoadTranslationsFor(const std::string& language) {
    return Load(QLocale(QString::fromStdString(language)));
}

void UnloadTranslations() {
    Active().Translator.reset();
}

bool TranslationActive() {
    return Active().Translator != nullptr;
}

std::string TranslationLanguage() {
    if (!TranslationActive()) return {};
    return QLocale::languageToCode(Active().Locale.language()).toStdString();
}

std::u16string Translate(const char* context, std::u16string_view source) {
    if (!TranslationActive() || source.empty()) return std::u16string(source);
    return Lookup(context, source, -1).toStdU16String();
}

std::u16string TranslateCount(const char* context, std::u16string_view source, int64_t n) {
    QString text = Lookup(context, source, static_cast<int>(n));
    // The lookup leaves "%n" in the text, in English and in a catalogue's answer alike.
    text.replace(QStringLiteral("%n"), QString::number(n));
    return text.toStdU16String();
}

std::u16string TranslateCount(const char* context, std::u16string_view source,
                              std::u16string_view englishOne, int64_t n) {
    if (!TranslationActive() && n == 1) return TranslateCount(context, englishOne, n);
    return TranslateCount(context, source, n);
}

std::u16string FillIn(std::u16string_view pattern,
                      std::initializer_list<std::u16string_view> values) {
    std::u16string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t next = i + 1 < pattern.size() ? pattern[i + 1] : u'\0';
        const size_t index = static_cast<size_t>(next - u'1');
        if (pattern[i] == u'%' && next >= u'1' && next <= u'9' && index < values.size()) {
            out += *(values.begin() + index);
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

std::u16string LocalMonthName(int32_t month) {
    if (!TranslationActive() || month < 1 || month > 12) return {};
    return Active().Locale.standaloneMonthName(month, QLocale::LongFormat).toStdU16String();
}

std::u16string LocalShortDate(int32_t day, int32_t month, int32_t year) {
    if (!TranslationActive()) return {};
    QString format = Active().Locale.dateFormat(QLocale::ShortFormat);
    // The rows have room for two digits of the year.
    format.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    // Days and months always with two digits, as the rows line them up.
    if (!format.contains(QStringLiteral("dd"))) format.replace(u'd', QStringLiteral("dd"));
    if (!format.contains(QStringLiteral("MM"))) format.replace(u'M', QStringLiteral("MM"));
    if (year == 0) {
        // Without the year and the separator that joins it to the rest; a full stop after the
        // month stays, as German writes "05.03.".
        const qsizetype at = format.indexOf(QStringLiteral("yy"));
        if (at >= 0) {
            format.remove(at, 2);
            if (at == format.size() && at > 0 && format.back() != u'.') format.chop(1);
            if (at == 0 && !format.isEmpty()) format.remove(0, 1);
        }
        year = 2000;  // a leap year, so that 29 February is a date
    }
    const QDate date(year < 100 ? 2000 + year : year, month, day);
    return Active().Locale.toString(date, format).toStdU16String();
}

}  // namespace fen::platform
