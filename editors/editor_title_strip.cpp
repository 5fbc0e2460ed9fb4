/*
 * Paints the editors' title strip: a separator line across the top, then the new or edit title,
 * translated, in navy with the given bold font. The device context's previous font is put back
 * before the paint ends.
 */
#include "editors/editor_title_strip.h"

#include "platform/language/language.h"
#include "platform/window/graphics.h"

namespace fen {

namespace {

constexpr platform::Point LineStart{0, 23};
constexpr platform::Point LineEnd{240, 23};
constexpr platform::Color Navy = platform::Rgb(0, 0, 128);
constexpr platform::Rect TitleRect{8, 5, 200, 20};

}  // namespace

void EditorTitleStrip::Paint(platform::WindowHandle dialog, platform::FontHandle boldFont,
                             bool isNew) const {
    const platform::DeviceContext context = platform::BeginPaint(dialog);
    platform::DrawLine(context, LineStart, LineEnd);
    const platform::FontHandle previousFont = platform::SelectFont(context, boldFont);
    platform::SetTextColor(context, Navy);
    platform::Rect rect = TitleRect;
    // The title is looked up in the "Editor" translation context, so the strings given to the
    // strip act as translation keys.
    const std::u16string title = platform::Translate("Editor", Title(isNew));
    platform::DrawText(context, title, rect, platform::DrawTextLeft | platform::DrawTextTop);
    // Putting the previous font back before EndPaint leaves the context with the font BeginPaint
    // gave it.
    platform::SelectFont(context, previousFont);
    platform::EndPaint(dialog, context);
}

}  // namespace fen
