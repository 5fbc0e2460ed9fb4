#include "shell/store_problem.h"

#include <string>

#include "base/wide_string.h"
#include "platform/settings/settings_store.h"
#include "platform/window/message_box.h"

namespace fen {

namespace {

using platform::MessageCaption;
constexpr uint32_t WarningFlags = platform::MessageBoxOk | platform::MessageBoxIconExclamation;

}  // namespace

bool TellIfStoreUnreadable(platform::WindowHandle owner, bool loaded) {
    std::string detail;
    const platform::SettingsStatus status = platform::CheckSettingsStore(detail);
    if (status == platform::SettingsStatus::NotFound && loaded) return false;
    if (status == platform::SettingsStatus::Ok && loaded) return false;
    WideString text(u"Your reminders could not be read, so the list is empty.\n\n");
    if (status == platform::SettingsStatus::Ok || detail.empty()) {
        // The header was sound but the entries behind it were not.
        text +=
            WideString::FromUtf8(platform::SettingsStorePath()) +
            WideString(u" could not be read completely: ") +
            WideString::FromUtf8(platform::SettingsStatusText(platform::SettingsStatus::Failed));
    } else {
        text += WideString::FromUtf8(detail);
    }
    text += WideString(u".");
    platform::MessageBox(owner, text.View(), MessageCaption, WarningFlags);
    return true;
}

}  // namespace fen
