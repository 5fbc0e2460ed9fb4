#include "tests/fuzz/scratch_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/settings/settings_store.h"

void UseScratchStore() {
    static const std::string path = [] {
        const char* folder = getenv("FENNIMORE_FUZZ_STORE_DIR");
        return std::string(folder && *folder ? folder : "/dev/shm") + "/fennimore-fuzz-" +
               std::to_string(getpid()) + ".sqlite3";
    }();
    setenv("FENNIMORE_SETTINGS", path.c_str(), 1);
    // A key held open for the whole run keeps one connection, instead of opening and
    // checkpointing the file for every call; the calls under test behave the same.
    static fen::platform::SettingsKey held = 0;
    if (held == 0) fen::platform::OpenSettingsKey(fen::platform::SettingsCurrentUser, u"", held);
}

// SQLite gives every page cache, those of a recursive query's temporary tables included, a
// first block of pages at once, which AddressSanitizer fills and maps afresh each time; taking
// pages one by one keeps the run fast without changing what the code under test does.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    int header = 0;
    sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 4096 + header, 0);
    return 0;
}
