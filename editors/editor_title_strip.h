#pragma once

#include <string_view>

#include "platform/window/handles.h"

namespace fen {

// The title line at the top of both editors: a navy bold "New ..." or "Edit ..." over a thin
// line across the dialog, drawn on every paint of the dialog.
class EditorTitleStrip {
public:
    constexpr EditorTitleStrip(std::u16string_view newTitle, std::u16string_view editTitle)
        : NewTitle(newTitle), EditTitle(editTitle) {}

    // Handles the dialog's paint message in the dialog's client pixels.
    void Paint(platform::WindowHandle dialog, platform::FontHandle boldFont, bool isNew) const;

    std::u16string_view Title(bool isNew) const { return isNew ? NewTitle : EditTitle; }

private:
    std::u16string_view NewTitle;
    std::u16string_view EditTitle;
};

}  // namespace fen
