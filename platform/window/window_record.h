#pragma once

// What the window layer keeps for each window: the fields every window has, and one record
// for what its kind adds (a plain window's scroll bar, a dialog's loop and result, an edit
// field's limit, the menu bar's menu). Shared by the platform's own .cpp files only.

#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/window/dialog.h"
#include "platform/window/handles.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window.h"

namespace fen::platform::internal {

enum class WindowKind {
    Plain,    // a window of a registered class
    Dialog,   // a modal dialog from a template
    Control,  // a control of a dialog
    MenuBar,  // the bar of drop-down buttons
};

class HostWidget;

// The window's own copy of its client pixels. Painting draws here; the widget only shows it.
// Keeping the pixels ourselves makes scrolling, raster operations and captures exact on every
// Qt platform plugin, whatever its backing store does.
struct Surface {
    QImage Image;     // client size, Format_RGB32
    QRegion Pending;  // invalid area still to be painted
    bool PendingErase = false;
    bool Painting = false;
};

struct ScrollState {
    ScrollInfo Info{ScrollMaskAll, 0, 0, 0, 0, 0};
    bool Visible = false;
    bool Tracking = false;
    // The thumb was let go and the program has not yet set a position: TrackPosition still
    // holds where it was let go.
    bool ReleasePending = false;
    // Wheel turns smaller than a notch (high-resolution wheels), kept until a notch is full.
    int WheelRemainder = 0;
};

// The timers of one window, by id; Queued says a MsgTimer is waiting in the queue.
struct TimerSet {
    std::map<uintptr_t, std::unique_ptr<QTimer>> Timers;
    std::map<uintptr_t, bool> Queued;
};

// A window of a registered class: its vertical scroll bar, when it has StyleVScroll.
struct PlainRecord {
    QPointer<QScrollBar> Bar;
    ScrollState Scroll;
};

// A modal dialog from a template.
struct DialogRecord {
    DialogProc Proc = nullptr;
    WindowHandle Owner = WindowHandle::None;
    QEventLoop* ModalLoop = nullptr;
    bool Ended = false;
    intptr_t Result = 0;
};

// A control of a dialog. Edit fields: most units the user may type; 0 = no limit.
struct ControlRecord {
    int32_t TextLimit = 0;
};

// The bar of drop-down buttons over a top-level window.
struct MenuBarRecord {
    MenuHandle Menu = MenuHandle::None;
};

struct WindowRecord {
    WindowHandle Handle = WindowHandle::None;
    WindowKind Kind = WindowKind::Plain;
    std::u16string ClassName;
    std::u16string Title;
    uint32_t Style = 0;
    uint32_t ClassStyle = 0;
    std::optional<Color> Background;
    WindowProc Proc = nullptr;
    WindowHandle Parent = WindowHandle::None;
    int32_t ControlId = 0;
    bool Destroying = false;

    // The widget that shows the window; for a top-level window, Host is its desktop window.
    QPointer<QWidget> Widget;
    QPointer<HostWidget> Host;
    Surface Pixels;
    TimerSet Timers;

    // What the window's kind adds; the alternative follows Kind.
    std::variant<PlainRecord, DialogRecord, ControlRecord, MenuBarRecord> Part;
};

// The record of what the window's kind adds, or null for a window of another kind.
template <typename Part>
Part* PartOf(WindowRecord* record) {
    return record ? std::get_if<Part>(&record->Part) : nullptr;
}
template <typename Part>
Part* PartOf(WindowRecord& record) {
    return std::get_if<Part>(&record.Part);
}

// The window's scroll bar, or null when it has none.
inline QScrollBar* ScrollBarOf(WindowRecord& record) {
    PlainRecord* plain = PartOf<PlainRecord>(record);
    return plain ? plain->Bar.data() : nullptr;
}

}  // namespace fen::platform::internal
