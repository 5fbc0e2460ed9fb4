#include "platform/window/pasted_text.h"

namespace fen::platform {

namespace {

bool IsLineBreak(char16_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == u'\u2028' || unit == u'\u2029';
}

bool IsControl(char16_t unit) {
    return unit < 32 || unit == 127;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::u16string FitPastedText(std::u16string_view text, int32_t room) {
    std::u16string fitted;
    for (char16_t unit : text) {
        if (IsLineBreak(unit)) break;
        if (IsControl(unit)) continue;
        fitted.push_back(unit);
    }
    if (room < 0 || fitted.size() <= static_cast<size_t>(room)) return fitted;
    fitted.resize(static_cast<size_t>(room));
    // A character cut in half would leave a unit that no font can draw.
    if (!fitted.empty() && IsHighSurrogate(fitted.back())) fitted.pop_back();
    return fitted;
}

}  // namespace fen::platform
