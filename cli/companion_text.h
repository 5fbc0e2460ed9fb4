#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/translatable.h"

namespace fen {

// The companion's texts in the user's language, as UTF-8 for the terminal. Each text is written
// in English with FEN_TR("Companion", ...) (FEN_TR_N for a count) where it is used, so that the
// catalogues of translations/ find it; without a catalogue the English text comes out as
// written, byte for byte.
inline constexpr const char* CompanionContext = "Companion";

// Refusals several commands share.
inline constexpr std::u16string_view UnexpectedArguments =
    FEN_TR("Companion", "unexpected arguments");
inline constexpr std::u16string_view UnexpectedArgument =
    FEN_TR("Companion", "unexpected argument \"%1\"");
inline constexpr std::u16string_view UnknownFormat = FEN_TR("Companion", "unknown format \"%1\"");

// Loads the catalogue of the user's language for this run.
void LoadCompanionLanguage();
// Output for programs (JSON, TSV) keeps the English words whatever the user's language: a
// script written on one desktop must read the output of another.
void UseSourceLanguage();

std::string Tr(std::u16string_view english);
// The pattern translated, then "%1" to "%9" replaced by the UTF-8 values in the order given.
std::string TrFill(std::u16string_view pattern, std::initializer_list<std::string_view> values);
// A text with a count: the catalogue's plural form for n. English without a catalogue has two
// forms, "one" for n == 1 and "many" (the catalogue's source) for the rest. "%n" becomes n and
// "%1"... the values.
std::string TrCount(std::u16string_view many, std::u16string_view one, int64_t n,
                    std::initializer_list<std::string_view> values = {});

}  // namespace fen
