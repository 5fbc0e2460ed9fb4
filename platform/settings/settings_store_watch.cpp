#include "platform/settings/settings_store_watch.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/settings/settings_store.h"

namespace fen::platform {

SettingsStoreWatch::SettingsStoreWatch() : Last(Take()) {}

SettingsStoreWatch::~SettingsStoreWatch() {
    CloseConnection();
}

bool SettingsStoreWatch::Changed() {
    const Stamp now = Take();
    const bool changed = now != Last;
    Last = now;
    return changed;
}

void SettingsStoreWatch::CloseConnection() {
    sqlite3_close_v2(Db);
    Db = nullptr;
}

SettingsStoreWatch::Stamp SettingsStoreWatch::Take() {
    const std::string path = SettingsStorePath();
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        CloseConnection();
        return {};
    }
    // A connection sees the commits of others only on the file it opened: a new path or a file
    // put in place of the old one needs a new connection.
    if (Db && (path != Path || info.st_dev != Device || info.st_ino != Inode)) CloseConnection();
    if (!Db) {
        // Never creates or writes anything; opens read-only by itself when the file is.
        if (sqlite3_open_v2(path.c_str(), &Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            CloseConnection();
            return {true, info.st_dev, info.st_ino, -1};
        }
        // The last connection to close would otherwise fold the log into the file: a write.
        sqlite3_db_config(Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Path = path;
        Device = info.st_dev;
        Inode = info.st_ino;
    }
    int64_t version = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(Db, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        version = sqlite3_column_int64(statement, 0);
    }
    // Finalising at once leaves no read transaction open between questions.
    sqlite3_finalize(statement);
    return {true, info.st_dev, info.st_ino, version};
}

}  // namespace fen::platform
