#pragma once

#include <cstdint>

#include "editors/year_list.h"
#include "platform/window/handles.h"

namespace fen {

// Fits the day list of an editor dialog to the month and year shown after the selection of the
// list changedListId changed (see RefreshedDayList). The selection moves before any day is
// removed, so a selected day never disappears from under it.
void RefreshDayList(platform::WindowHandle dialog, int32_t changedListId, const YearList& years);

}  // namespace fen
