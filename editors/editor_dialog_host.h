#pragma once

#include <cassert>
#include <cstdint>

#include "base/handle_map.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "editors/editor_title_strip.h"
#include "editors/refresh_day_list.h"
#include "platform/window/accessibility.h"
#include "platform/window/dialog.h"
#include "platform/window/handles.h"
#include "platform/window/messages.h"
#include "platform/window/shell_services.h"
#include "resources/editor_dialog_ids.h"

namespace fen {

// What tells one editor's dialog from the other's: its title line and its two templates, one
// with the month list first for users whose date format puts the month first.
struct EditorLayout {
    EditorTitleStrip TitleStrip;
    int32_t MonthFirstTemplate;
    int32_t DayFirstTemplate;
};

// What both editors do alike: it opens the editor's template, names the dialog and paints its
// title line, fits the day list when the month or year changes, hands OK and the dialog's
// start to the editor and forgets the window once the dialog has closed. The editor holds one
// as a member and makes it a friend, so its handlers stay private. It provides
//   void Initialise(platform::WindowHandle dialog, ReminderEntry& entry);
//   intptr_t PressOk(platform::WindowHandle dialog, ReminderEntry& entry);  // 0 keeps it open
//   YearList Years;  // the year list as built by Initialise, which OK maps through
// and, when a click on one of its buttons changes other controls,
//   void Clicked(platform::WindowHandle dialog);
template <typename Editor>
class EditorDialogHost {
public:
    EditorDialogHost(Editor& editor, const EditorLayout& layout, platform::FontHandle boldFont)
        : Target(editor), Layout(layout), BoldFont(boldFont) {}
    // Messages reach the host through its address; a copy would leave them at the old one.
    EditorDialogHost(const EditorDialogHost&) = delete;
    EditorDialogHost& operator=(const EditorDialogHost&) = delete;

    // Opens the dialog over owner for entry and returns when it has closed, with its result.
    // isNew only picks the title ("New ..." or "Edit ...").
    intptr_t Run(platform::WindowHandle owner, ReminderEntry& entry, bool isNew) {
        Entry = &entry;
        IsNew = isNew;
        Window = platform::WindowHandle::None;
        const int32_t templateId =
            IsMonthFirstLocale() ? Layout.MonthFirstTemplate : Layout.DayFirstTemplate;
        const intptr_t result =
            platform::DialogBox(templateId, owner, &DialogProc, reinterpret_cast<intptr_t>(this));
        assert(result != -1 && "editor dialog templates are not registered");
        // The handle may be reused by a later window; its entry must not lead back here.
        if (Window != platform::WindowHandle::None) Hosts().Set(Window, nullptr);
        Entry = nullptr;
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
        return self->HandleMessage(dialog, message, wParam);
    }

    intptr_t HandleMessage(platform::WindowHandle dialog, uint32_t message, uintptr_t wParam) {
        switch (message) {
            case platform::MsgInitDialog:
                // Both editors share one caption; a screen reader names them by their title line.
                platform::SetAccessibleName(dialog, Layout.TitleStrip.Title(IsNew));
                Target.Initialise(dialog, *Entry);
                return 0;
            case platform::MsgPaint:
                Layout.TitleStrip.Paint(dialog, BoldFont, IsNew);
                return 0;
            case platform::MsgCommand: {
                const auto id = static_cast<int32_t>(platform::LowWord(wParam));
                if (id == OkCommandId) return Target.PressOk(dialog, *Entry);
                const uint32_t notification = platform::HighWord(wParam);
                if (notification == platform::NotifySelectionChanged) {
                    RefreshDayList(dialog, id, Target.Years);
                    return 0;
                }
                if constexpr (requires { Target.Clicked(dialog); }) {
                    if (notification == platform::NotifyClicked) Target.Clicked(dialog);
                }
                return 0;
            }
            default:
                return 0;
        }
    }

    Editor& Target;
    const EditorLayout Layout;
    platform::FontHandle BoldFont;
    ReminderEntry* Entry = nullptr;
    bool IsNew = false;
    platform::WindowHandle Window = platform::WindowHandle::None;
};

}  // namespace fen
