#include "platform/settings/settings_store_watch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/settings/settings_store.h"
#include "testing/settings_guard.h"
#include "testing/store_sql.h"

namespace fen::platform {
namespace {

// A write through the store's own functions, as this process or the companion makes it.
void WriteNumber(const char16_t* name, uint32_t value) {
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"Software\\Quillfeather\\Marrowby",
                                SettingsAccessAll, key),
              SettingsStatus::Ok);
    ASSERT_EQ(WriteSettingsValue(key, name, SettingsTypeNumber, &value, sizeof value),
              SettingsStatus::Ok);
    ASSERT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
}

TEST(SettingsStoreWatchTest, NoticesEachKindOfChangeOnceAndNothingElse) {
    struct Case {
        const char* Name;
        std::function<void(const SettingsGuard&)> Change;
        bool Expected;
    };
    const Case cases[] = {
        {"nothing happened", [](const SettingsGuard&) {}, false},
        {"a value written", [](const SettingsGuard&) { WriteNumber(u"DisplayPeriod", 20); }, true},
        {"a failed write rolled back",
         [](const SettingsGuard&) {
             SettingsKey key = 0;
             ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"Software", key), SettingsStatus::Ok);
             // A key opened for reading refuses writes before they reach the file.
             uint32_t value = 1;
             EXPECT_NE(WriteSettingsValue(key, u"X", SettingsTypeNumber, &value, 4),
                       SettingsStatus::Ok);
             CloseSettingsKey(key);
         },
         false},
        {"a read",
         [](const SettingsGuard&) {
             SettingsKey key = 0;
             ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"Software", key), SettingsStatus::Ok);
             CloseSettingsKey(key);
         },
         false},
        {"another program commits",
         [](const SettingsGuard& store) {
             ASSERT_EQ(RunStoreSql(store.Path(),
                                   "CREATE TABLE other_program (x); DROP TABLE other_program;"),
                       "");
         },
         true},
        {"the file is put in place of the old one",
         [](const SettingsGuard& store) {
             const std::string copy = store.FolderPath() + "/copy.sqlite3";
             ASSERT_EQ(RunStoreSql(store.Path(), ("VACUUM INTO '" + copy + "'").c_str()), "");
             ASSERT_EQ(std::rename(copy.c_str(), store.Path().c_str()), 0);
         },
         true},
        {"the file goes", [](const SettingsGuard& store) { std::remove(store.Path().c_str()); },
         true},
        {"still gone", [](const SettingsGuard&) {}, false},
        {"the file comes back", [](const SettingsGuard&) { WriteNumber(u"DisplayPeriod", 9); },
         true},
    };
    SettingsGuard store;
    SettingsStoreWatch watch;
    WriteNumber(u"DisplayPeriod", 14);
    EXPECT_TRUE(watch.Changed()) << "the first write creates the file";
    for (const Case& c : cases) {
        c.Change(store);
        EXPECT_EQ(watch.Changed(), c.Expected) << c.Name;
        EXPECT_FALSE(watch.Changed()) << c.Name << ", asked again";
    }
}

// The POSIX locks this process holds on the file, as the kernel lists them.
int LocksHeldOn(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return -1;
    std::ifstream locks("/proc/locks");
    const std::string pid = std::to_string(getpid());
    const std::string inode = ":" + std::to_string(info.st_ino);
    int held = 0;
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, owner, file;
        fields >> number >> kind >> advisory >> access >> owner >> file;
        if (kind == "POSIX" && owner == pid && file.ends_with(inode)) ++held;
    }
    return held;
}

// The watch keeps its connection between questions; a write of this process opens and closes
// another. Only SQLite may open the store's files meanwhile: closing any other descriptor of
// -shm would drop the watch's lock on it, and the next program to connect would set the shared
// memory up anew under the watch's mapping. Companion files left read-only still take the
// store's mode again.
TEST(SettingsStoreWatchTest, AWriteLeavesTheOtherConnectionItsLocks) {
    struct Case {
        const char* Name;
        mode_t CompanionMode;
    };
    const Case cases[] = {{"companion files writable", 0600}, {"companion files read-only", 0400}};
    for (const Case& c : cases) {
        SettingsGuard store;
        WriteNumber(u"DisplayPeriod", 14);
        SettingsStoreWatch watch;
        watch.Changed();
        const std::string shm = store.Path() + "-shm";
        ASSERT_GT(LocksHeldOn(shm), 0) << c.Name << ": the watch holds the shared memory";
        ASSERT_EQ(chmod(shm.c_str(), c.CompanionMode), 0) << c.Name;
        WriteNumber(u"DisplayPeriod", 20);
        EXPECT_GT(LocksHeldOn(shm), 0) << c.Name << ": the watch's lock survived the write";
        EXPECT_TRUE(watch.Changed()) << c.Name;
        struct stat info {};
        ASSERT_EQ(stat(shm.c_str(), &info), 0) << c.Name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.Name;
    }
}

}  // namespace
}  // namespace fen::platform
