#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fen::platform {

// What a one-line field takes of text that arrives whole (pasted, dropped, middle-clicked):
// the first line only, without control characters, and at most `room` UTF-16 units, never
// ending in half of a surrogate pair. room < 0 means no limit.
std::u16string FitPastedText(std::u16string_view text, int32_t room);

}  // namespace fen::platform
