#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

struct sqlite3;

namespace fen::platform {

// Notices that the settings store changed under this process: another program committed to
// it, or the file appeared, went or was put in place of the old one. Each question costs one
// file status and one `PRAGMA data_version` on a connection of its own that stays open for the
// watch's life, so that asking once a second is next to free when nothing changed. Commits of
// this process count too (they come from another connection), so the caller compares what it
// reads with what it holds.
class SettingsStoreWatch {
public:
    // Takes note of the store as it is now.
    SettingsStoreWatch();
    ~SettingsStoreWatch();
    SettingsStoreWatch(const SettingsStoreWatch&) = delete;
    SettingsStoreWatch& operator=(const SettingsStoreWatch&) = delete;

    // True when the store changed since the last question (or since construction).
    bool Changed();

private:
    struct Stamp {
        bool Exists = false;
        dev_t Device = 0;
        ino_t Inode = 0;
        int64_t Version = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp Take();
    void CloseConnection();

    sqlite3* Db = nullptr;
    std::string Path;
    dev_t Device = 0;
    ino_t Inode = 0;
    Stamp Last;
};

}  // namespace fen::platform
