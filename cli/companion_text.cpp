/*
 * Turns the companion's English texts into the user's language as UTF-8 for the terminal. Each
 * function looks its text up under the Companion context through the platform's translation layer,
 * and Filled then puts the UTF-8 values into the translated pattern. LoadCompanionLanguage and
 * UseSourceLanguage switch the loaded catalogues, so whichever ran last decides the language of
 * every later call.
 */
#include "cli/companion_text.h"

#include <cassert>
#include <vector>

#include "base/wide_string.h"
#include "platform/language/language.h"

namespace fen {

namespace {

std::string Filled(std::u16string_view pattern, std::initializer_list<std::string_view> values) {
    // With no values FillIn is not called, so the pattern is only converted and any "%1" in it
    // comes out as written.
    if (values.size() == 0) return WideString(pattern).ToUtf8();
    // The wide copies live in their own vector so that the views taken from them stay valid until
    // FillIn has returned.
    std::vector<WideString> wide;
    wide.reserve(values.size());
    for (std::string_view value : values)
        wide.push_back(WideString::FromUtf8(value));
    std::vector<std::u16string_view> views;
    for (const WideString& value : wide)
        views.push_back(value.View());
    const std::u16string_view* v = views.data();
    // The switch turns the run-time number of values into the fixed-length brace list that FillIn
    // is called with.
    switch (views.size()) {
        case 1:
            return WideString(platform::FillIn(pattern, {v[0]})).ToUtf8();
        case 2:
            return WideString(platform::FillIn(pattern, {v[0], v[1]})).ToUtf8();
        case 3:
            return WideString(platform::FillIn(pattern, {v[0], v[1], v[2]})).ToUtf8();
        default:
            break;
    }
    assert(views.size() == 4 && "the companion's patterns have at most four values");
    return WideString(platform::FillIn(pattern, {v[0], v[1], v[2], v[3]})).ToUtf8();
}

}  // namespace

void LoadCompanionLanguage() {
    platform::LoadTranslations();
}

void UseSourceLanguage() {
    platform::UnloadTranslations();
}

std::string Tr(std::u16string_view english) {
    return WideString(platform::Translate(CompanionContext, english)).ToUtf8();
}

std::string TrFill(std::u16string_view pattern, std::initializer_list<std::string_view> values) {
    return Filled(platform::Translate(CompanionContext, pattern), values);
}

std::string TrCount(std::u16string_view many, std::u16string_view one, int64_t n,
                    std::initializer_list<std::string_view> values) {
    return Filled(platform::TranslateCount(CompanionContext, many, one, n), values);
}

}  // namespace fen
