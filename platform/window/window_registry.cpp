#include <QMetaObject>
#include <QVariant>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/window/overrides.h"
#include "platform/window/window_internal.h"

// The window registry: handles to records, window classes, delivery to a window's procedure,
// and the deferred freeing of destroyed windows' records.
namespace fen::platform {

namespace internal {

namespace {

// Handles step by 4 so that the low bits stay free: the foreground request sets the lowest one.
constexpr uintptr_t FirstHandle = 0x100;
constexpr uintptr_t HandleStep = 4;

struct Registry {
    std::map<uintptr_t, std::unique_ptr<WindowRecord>> Windows;
    // Records of destroyed windows stay until the loop is idle with no procedure running, so
    // that a procedure (or a layer call) that destroys a window never leaves a caller below it
    // holding freed memory.
    std::vector<std::unique_ptr<WindowRecord>> Graveyard;
    int DeliveryDepth = 0;
    uintptr_t NextHandle = FirstHandle;
    std::map<std::u16string, WindowClass> Classes;
#if FEN_TEST_SEAMS
    MessageSpy Spy;
#endif
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::u16string FoldCase(std::u16string_view text) {
    std::u16string folded(text);
    for (auto& unit : folded) {
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
    }
    return folded;
}

// Frees destroyed windows' records once control is back in an event loop and no procedure
// is running.
void ScheduleBurial() {
    Registry& registry = TheRegistry();
    QObject* queue = MessageQueue();
    if (registry.Graveyard.empty() || !queue) return;
    QMetaObject::invokeMethod(
        queue,
        [] {
            // A procedure still running asks again when the last one returns.
            Registry& current = TheRegistry();
            if (current.DeliveryDepth == 0) current.Graveyard.clear();
        },
        Qt::QueuedConnection);
}

}  // namespace

WindowRecord* Find(WindowHandle window) {
    if (window == WindowHandle::None) return nullptr;
    auto& windows = TheRegistry().Windows;
    auto it = windows.find(static_cast<uintptr_t>(window));
    if (it == windows.end() || it->second->Destroying) return nullptr;
    return it->second.get();
}

WindowRecord& AddRecord(WindowKind kind) {
    Registry& state = TheRegistry();
    auto record = std::make_unique<WindowRecord>();
    record->Handle = static_cast<WindowHandle>(state.NextHandle);
    record->Kind = kind;
    switch (kind) {
        case WindowKind::Plain:
            record->Part.emplace<PlainRecord>();
            break;
        case WindowKind::Dialog:
            record->Part.emplace<DialogRecord>();
            break;
        case WindowKind::Control:
            record->Part.emplace<ControlRecord>();
            break;
        case WindowKind::MenuBar:
            record->Part.emplace<MenuBarRecord>();
            break;
    }
    state.NextHandle += HandleStep;
    WindowRecord& added = *record;
    state.Windows.emplace(static_cast<uintptr_t>(added.Handle), std::move(record));
    return added;
}

std::vector<WindowHandle> ChildrenOf(WindowHandle parent) {
    std::vector<WindowHandle> children;
    for (auto& [value, record] : TheRegistry().Windows) {
        if (record->Parent == parent && !record->Destroying) children.push_back(record->Handle);
    }
    return children;
}

WindowHandle HandleOfWidget(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QVariant handle = widget->property("fenHandle");
        if (handle.isValid()) return static_cast<WindowHandle>(handle.toULongLong());
    }
    return WindowHandle::None;
}

intptr_t Deliver(WindowRecord& record, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Registry& state = TheRegistry();
    if (!record.Proc) return 0;
    const WindowHandle handle = record.Handle;
    const WindowProc proc = record.Proc;
#if FEN_TEST_SEAMS
    if (state.Spy) state.Spy(SpiedMessage{handle, message, wParam, lParam});
#endif
    ++state.DeliveryDepth;
    const intptr_t result = proc(handle, message, wParam, lParam);
    if (--state.DeliveryDepth == 0) ScheduleBurial();
    return result;
}

void Bury(WindowHandle window) {
    Registry& registry = TheRegistry();
    auto it = registry.Windows.find(static_cast<uintptr_t>(window));
    if (it != registry.Windows.end()) {
        registry.Graveyard.push_back(std::move(it->second));
        registry.Windows.erase(it);
    }
    ScheduleBurial();
}

const WindowClass* FindWindowClass(std::u16string_view name) {
    const auto& classes = TheRegistry().Classes;
    const auto found = classes.find(FoldCase(name));
    return found == classes.end() ? nullptr : &found->second;
}

#if FEN_TEST_SEAMS
MessageSpy& MessageSpyOverride() {
    return TheRegistry().Spy;
}
#endif

}  // namespace internal

using namespace internal;

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.Name.empty() || !windowClass.Proc) return false;
    TheRegistry().Classes[FoldCase(windowClass.Name)] = windowClass;
    return true;
}

WindowHandle FindWindow(std::u16string_view className, std::u16string_view title) {
    const std::u16string wantedClass = FoldCase(className);
    for (auto& [value, record] : TheRegistry().Windows) {
        if (record->Destroying || !record->Host || record->Kind != WindowKind::Plain) continue;
        if (FoldCase(record->ClassName) == wantedClass && record->Title == title)
            return record->Handle;
    }
    return WindowHandle::None;
}

}  // namespace fen::platform
