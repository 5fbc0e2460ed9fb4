#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/translatable.h"

namespace fen::platform {

// Loads the catalogue of the user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as Qt reads
// them). English is the source language and has no catalogue. True when a catalogue is active.
bool LoadTranslations();
// The catalogue of one language, named as in LANG ("de_DE"), whatever the user's is.
bool LoadTranslationsFor(const std::string& language);
// Drops the catalogue: every text is English again.
void UnloadTranslations();
bool TranslationActive();
// The active catalogue's language as a folder of translated pages is named ("de", "fr"); empty
// when no catalogue is active.
std::string TranslationLanguage();

// The text in the user's language: the source itself when no catalogue is active or the
// catalogue does not have it. A text that was put together from parts is never found, and so
// stays as it is: parts are translated before they are put together.
std::u16string Translate(const char* context, std::u16string_view source);
// For a text with "%n": the catalogue's plural form for n, with n put in for "%n".
std::u16string TranslateCount(const char* context, std::u16string_view source, int64_t n);
// The same for an English text whose words change with the count, not only the number: source
// is the catalogue's text and the English for every n but 1, englishOne the English for 1.
std::u16string TranslateCount(const char* context, std::u16string_view source,
                              std::u16string_view englishOne, int64_t n);
// The pattern with "%1" to "%9" replaced by the values, in the order given. Patterns are
// translated before the values go in, so a translation may move them.
std::u16string FillIn(std::u16string_view pattern,
                      std::initializer_list<std::u16string_view> values);

// The month's name (1 to 12) in the language of the catalogue; empty when none is active.
std::u16string LocalMonthName(int32_t month);
// The date in the short form of the catalogue's language, with a two-digit year; without the
// year when year is 0. Empty when no catalogue is active.
std::u16string LocalShortDate(int32_t day, int32_t month, int32_t year);

}  // namespace fen::platform
