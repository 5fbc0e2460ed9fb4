#pragma once

#include <cstdint>

#include "platform/window/handles.h"

namespace fen::platform {

// The tap-and-hold result that asks for a context menu.
constexpr int32_t GestureContextMenu = 1000;
// Holding the left button this long without moving asks for the context menu.
constexpr int32_t GestureHoldMilliseconds = 500;

// Asked while handling MsgLButtonDown: returns GestureContextMenu when the press is held about
// half a second without moving more than a few pixels, or when it was a right-button press;
// 0 for a plain tap (released or moved earlier). Waits in a nested loop until it knows.
// x, y are the press's client pixels; flags are accepted and ignored.
int32_t RecognizeGesture(WindowHandle window, int32_t x, int32_t y, uint32_t flags);

}  // namespace fen::platform
