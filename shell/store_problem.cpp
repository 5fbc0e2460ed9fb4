/*
 * Holds two start-up checks, and each shows at most one OK box with an exclamation icon and
 * MessageCaption over the given owner. The first check weighs the store's own status against
 * whether loading succeeded. The second lists the entries the loaded store marked as damaged. Both
 * put translated text through FillIn and report whether they showed a box.
 */
#include "shell/store_problem.h"

#include <string>

#include "base/wide_string.h"
#include "data/entry_store.h"
#include "platform/language/language.h"
#include "platform/settings/settings_store.h"
#include "platform/window/message_box.h"

namespace fen {

namespace {

using platform::MessageCaption;
constexpr uint32_t WarningFlags = platform::MessageBoxOk | platform::MessageBoxIconExclamation;

}  // namespace

// Stays quiet only when loading succeeded and the store is either sound or absent. Any failed load
// is told, even when the status is Ok or NotFound.
bool TellIfStoreUnreadable(platform::WindowHandle owner, bool loaded) {
    std::string detail;
    // CheckSettingsStore fills detail with a reason for any status it finds wrong.
    const platform::SettingsStatus status = platform::CheckSettingsStore(detail);
    if (status == platform::SettingsStatus::NotFound && loaded) return false;
    if (status == platform::SettingsStatus::Ok && loaded) return false;
    WideString why = WideString::FromUtf8(detail);
    // Without a usable detail, the reason is built from the store's path and the text for the
    // Failed status.
    if (status == platform::SettingsStatus::Ok || detail.empty()) {
        // The header was sound but the entries behind it were not.
        why = WideString(platform::FillIn(
            platform::Translate("Message",
                                FEN_TR("Message", "%1 could not be read completely: %2")),
            {WideString::FromUtf8(platform::SettingsStorePath()).View(),
             WideString::FromUtf8(platform::SettingsStatusText(platform::SettingsStatus::Failed))
                 .View()}));
    }
    // The reason follows a blank line and gets a closing full stop, as "...empty.\n\n<reason>.".
    const WideString text(platform::FillIn(
        platform::Translate("Message", FEN_TR("Message",
                                              "Your reminders could not be read, so the list is "
                                              "empty.\n\n%1.")),
        {why.View()}));
    platform::MessageBox(owner, text.View(), MessageCaption, WarningFlags);
    return true;
}

// An empty damaged list returns false, and no box is shown.
bool TellIfEntriesDamaged(platform::WindowHandle owner, const EntryStore& store) {
    if (store.Damaged().empty()) return false;
    WideString damagedList;
    for (const EntryStore::DamagedEntry& damaged : store.Damaged()) {
        // A newline goes between items, never before the first one.
        if (!damagedList.IsEmpty()) damagedList += WideString(u"\n");
        // An empty key stands for the settings rather than for an entry, so it gets a translated
        // phrase instead of a key.
        if (damaged.Key.IsEmpty()) {
            damagedList += WideString(platform::Translate(
                "Message", FEN_TR("Message", "the settings (those not read keep their defaults)")));
            continue;
        }
        damagedList += damaged.Key;
        // A name is added in parentheses only when there is one, as "<key> (<name>)".
        if (!damaged.Name.IsEmpty())
            damagedList += WideString(u" (") + damaged.Name + WideString(u")");
    }
    const WideString path = WideString::FromUtf8(platform::SettingsStorePath());
    const WideString text(platform::FillIn(
        platform::Translate("Message", FEN_TR("Message",
                                              "Some of your reminders could not be read completely "
                                              "from %1:\n\n%2\n\nThey show what could be read. "
                                              "Nothing is written to them until you save or "
                                              "delete them.")),
        {path.View(), damagedList.View()}));
    platform::MessageBox(owner, text.View(), MessageCaption, WarningFlags);
    return true;
}

}  // namespace fen
