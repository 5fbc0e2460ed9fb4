/*
 * Ties one write transaction to a key opened for writing: the constructor opens it, Commit and
 * Rollback both end by closing it through End, and the destructor rolls back whatever is still
 * open.
 */
#include "platform/settings/settings_transaction.h"

namespace fen::platform {

SettingsTransaction::SettingsTransaction(SettingsKey parent, std::u16string_view path) {
    Opened = CreateSettingsKey(parent, path, SettingsAccessAll, Held);
    Open = Opened == SettingsStatus::Ok;
}

SettingsTransaction::~SettingsTransaction() {
    Rollback();
}

SettingsStatus SettingsTransaction::Commit() {
    // A second end, or one after a failed open, reports InvalidArgument or the open's own error.
    if (!Open) return Opened == SettingsStatus::Ok ? SettingsStatus::InvalidArgument : Opened;
    return End();
}

void SettingsTransaction::Rollback() {
    if (!Open) return;
    AbandonSettingsTransaction();
    End();
}

SettingsStatus SettingsTransaction::End() {
    Open = false;
    // Closing the last key opened for writing ends the transaction.
    return CloseSettingsKey(Held);
}

}  // namespace fen::platform
