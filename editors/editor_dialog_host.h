#pragma once

#include <cassert>
#include <cstdint>

#include "base/handle_map.h"
#include "platform/window/dialog.h"
#include "platform/window/handles.h"
#include "platform/window/messages.h"
#include "platform/window/shell_services.h"

namespace fen {

// The modal plumbing both editors share: it opens a dialog template, routes the dialog's
// messages to the editor's HandleMessage and forgets the window once the dialog has closed.
// The editor holds one as a member and makes it a friend, so HandleMessage stays private.
template <typename Editor>
class EditorDialogHost {
public:
    explicit EditorDialogHost(Editor& editor) : Target(editor) {}
    // Messages reach the host through its address; a copy would leave them at the old one.
    EditorDialogHost(const EditorDialogHost&) = delete;
    EditorDialogHost& operator=(const EditorDialogHost&) = delete;

    // Opens templateId over owner and returns when the dialog has closed, with its result.
    intptr_t Run(int32_t templateId, platform::WindowHandle owner) {
        Window = platform::WindowHandle::None;
        const intptr_t result =
            platform::DialogBox(templateId, owner, &DialogProc, reinterpret_cast<intptr_t>(this));
        assert(result != -1 && "editor dialog templates are not registered");
        // The handle may be reused by a later window; its entry must not lead back here.
        if (Window != platform::WindowHandle::None) Hosts().Set(Window, nullptr);
        return result;
    }

private:
    static HandleMap<platform::WindowHandle, EditorDialogHost>& Hosts() {
        static HandleMap<platform::WindowHandle, EditorDialogHost> map;
        return map;
    }

    static intptr_t DialogProc(platform::WindowHandle dialog, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) {
        platform::DialogMessageService(dialog, message, wParam, lParam);
        if (message == platform::MsgInitDialog) {
            auto* self = reinterpret_cast<EditorDialogHost*>(lParam);
            self->Window = dialog;
            Hosts().Set(dialog, self);
        }
        EditorDialogHost* self = Hosts().Lookup(dialog);
        if (self == nullptr) return 0;
        return self->Target.HandleMessage(dialog, message, wParam);
    }

    Editor& Target;
    platform::WindowHandle Window = platform::WindowHandle::None;
};

}  // namespace fen
