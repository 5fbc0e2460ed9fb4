#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "testing/settings_guard.h"

namespace fen::platform {

// Another process holds the settings store's write lock, and our writes give up quickly: every
// save and delete fails while the guard lives, as they do on a store that cannot be written
// (tests only; the test links SQLite).
class StoreWriteBlock {
public:
    explicit StoreWriteBlock(const std::string& path) {
        sqlite3_open(path.c_str(), &Other);
        Held = sqlite3_exec(Other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        SetSettingsBusyTimeoutForTesting(50);
    }
    ~StoreWriteBlock() {
        SetSettingsBusyTimeoutForTesting(std::nullopt);
        sqlite3_exec(Other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(Other);
    }
    StoreWriteBlock(const StoreWriteBlock&) = delete;
    StoreWriteBlock& operator=(const StoreWriteBlock&) = delete;
    bool Held = false;

private:
    sqlite3* Other = nullptr;
};

}  // namespace fen::platform
