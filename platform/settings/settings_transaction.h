#pragma once

#include <string_view>

#include "platform/settings/settings_store.h"

namespace fen::platform {

// One write transaction on the settings store, made visible: it opens a key for writing, and
// every write from then until Commit or Rollback, through that key or any other, belongs to
// it. Commit stores all of it or, when any write inside failed, none, and says which. A
// transaction left without Commit rolls everything back.
class SettingsTransaction {
public:
    // Opens (creating) path below parent for writing; Begun tells whether that worked.
    SettingsTransaction(SettingsKey parent, std::u16string_view path);
    ~SettingsTransaction();
    SettingsTransaction(const SettingsTransaction&) = delete;
    SettingsTransaction& operator=(const SettingsTransaction&) = delete;

    SettingsStatus Begun() const { return Opened; }
    // The key the transaction opened; valid until Commit or Rollback.
    SettingsKey Key() const { return Held; }

    SettingsStatus Commit();
    void Rollback();

private:
    SettingsStatus End();

    SettingsStatus Opened = SettingsStatus::Failed;
    SettingsKey Held = 0;
    bool Open = false;
};

}  // namespace fen::platform
