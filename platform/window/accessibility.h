#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window/handles.h"

namespace fen::platform {

// What a screen reader asks of a window that paints its rows itself. Each function finds its
// list through the window handle, as a window procedure does; none may change the list.
struct AccessibleListSource {
    int32_t (*RowCount)(WindowHandle list) = nullptr;
    // The row as a listener should hear it, in the list's order.
    std::u16string (*RowName)(WindowHandle list, int32_t row) = nullptr;
    // -1 when no row is selected.
    int32_t (*SelectedRow)(WindowHandle list) = nullptr;
    // In the window's client pixels; it may lie outside the client area when scrolled away.
    Rect (*RowRect)(WindowHandle list, int32_t row) = nullptr;
};

// Shows the window to assistive technology as a list called `name` with one child per row,
// while the window still paints itself. `emptyHint` is the list's description while it has
// no rows. Every function of the source must be set.
void ExposeAsList(WindowHandle window, const AccessibleListSource& source, std::u16string_view name,
                  std::u16string_view emptyHint);

// After rows were added, removed or re-ordered, or their texts changed: a screen reader hears
// of the new rows once the burst of changes is over.
void NotifyListRowsChanged(WindowHandle window);

// After every Select, also of the row already selected: the selected row is announced (focus
// and selection events) once the burst of changes is over.
void NotifyListSelection(WindowHandle window);

// The name assistive technology gives the window, where it differs from its caption.
void SetAccessibleName(WindowHandle window, std::u16string_view name);

}  // namespace fen::platform
