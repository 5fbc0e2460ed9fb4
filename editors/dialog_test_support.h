#pragma once

// Test helpers for driving the editor dialogs headless through the platform's dialog seam.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/wide_string.h"
#include "data/entry_store.h"
#include "testing/clock_guards.h"
#include "platform/window/dialog.h"
#include "platform/window/graphics.h"
#include "testing/settings_guard.h"
#include "testing/window/test_seams.h"
#include "platform/window/window.h"
#include "resources/editor_dialogs.h"

namespace fen::testing {

using platform::WindowHandle;

inline std::string Utf8(std::u16string_view text) {
    return WideString(text).ToUtf8();
}

inline WindowHandle Control(WindowHandle dialog, int32_t id) {
    return platform::GetDialogItem(dialog, id);
}

inline std::string TextOf(WindowHandle dialog, int32_t id) {
    return Utf8(platform::GetWindowText(Control(dialog, id)));
}

// The text of the list's selected item; "(none)" without a selection.
inline std::string SelectedText(WindowHandle dialog, int32_t id) {
    const WindowHandle list = Control(dialog, id);
    const int32_t index = platform::GetListSelection(list);
    if (index < 0) return "(none)";
    return Utf8(platform::GetListItemText(list, index));
}

inline int32_t CountOf(WindowHandle dialog, int32_t id) {
    return platform::GetListCount(Control(dialog, id));
}

inline bool IsChecked(WindowHandle dialog, int32_t id) {
    return platform::GetCheckState(Control(dialog, id)) == platform::CheckChecked;
}

// Selects the item with this text as a user would, with the dialog notified.
inline void Choose(WindowHandle dialog, int32_t id, std::u16string_view text) {
    const WindowHandle list = Control(dialog, id);
    for (int32_t i = 0; i < platform::GetListCount(list); ++i) {
        if (platform::GetListItemText(list, i) == text) {
            platform::ChooseListItemForTesting(list, i);
            return;
        }
    }
    ADD_FAILURE() << "no item " << Utf8(text) << " in list " << id;
}

inline void Type(WindowHandle dialog, int32_t id, std::u16string_view text) {
    platform::TypeTextForTesting(Control(dialog, id), text);
}

// A fixed today (the year list starts at 2026), a day-first locale, a private settings store,
// recorded message boxes, the editor templates and a bold font.
class EditorDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterEditorDialogs(); }
    ~EditorDialogTest() override { platform::DeleteFont(BoldFont); }

    platform::TodayGuard Today{2026, 6, 15};
    platform::LocaleGuard Locale{"en_GB"};
    platform::SettingsGuard Settings;
    platform::MessageBoxGuard Boxes;
    EntryStore Store;
    platform::FontHandle BoldFont = platform::CreateFont({u"System", 13, 700});
};

// The fixture of one editor: Open runs an Editor over the entry as the user would see it.
template <typename Editor>
class EditorTest : public EditorDialogTest {
protected:
    // Opens the dialog for the entry, lets drive act as the user, and returns the dialog's
    // result (-2 when drive left it open).
    intptr_t Open(ReminderEntry& entry, bool isNew,
                  const std::function<void(WindowHandle)>& drive) {
        bool driven = false;
        platform::DialogDriverGuard driver([&](WindowHandle dialog) {
            driven = true;
            drive(dialog);
        });
        Editor dialog(Store, BoldFont);
        const intptr_t result = dialog.Run(WindowHandle::None, entry, isNew);
        EXPECT_TRUE(driven) << "the dialog never opened";
        return result;
    }
};

}  // namespace fen::testing
