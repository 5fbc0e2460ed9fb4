// Built into every test program (fen_add_test): before any other object of the program is
// made, the settings path, the XDG folders and the runtime folder point into a fresh scratch
// folder of this process, so neither a test nor ctest's discovery of the tests (which starts
// the program, and with it the process-wide objects that load the store) can read or change
// the user's own files. The folder is removed when the process that made it ends; programs that
// a test starts inherit it.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Plain storage, never destroyed: the removal below runs after the program's other objects
// are gone.
char ScratchFolder[4096];
pid_t Maker = 0;

void Point(const char* variable, const std::string& path) {
    mkdir(path.c_str(), 0700);
    setenv(variable, path.c_str(), 1);
}

// Priority 101 runs before every object of the default priority, in any file.
__attribute__((constructor(101))) void MakeScratchEnvironment() {
    // A test program started by a test (a death test runs itself again) is inside that test's
    // scratch folder already, with whatever the test's guards set.
    if (std::getenv("FEN_TEST_SCRATCH")) return;
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp == '/' ? temp : "/tmp") + "/fen-test-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();  // no test may run against the user's files
    if (pattern.size() >= sizeof ScratchFolder) abort();
    pattern.copy(ScratchFolder, pattern.size());
    Maker = getpid();
    Point("XDG_CONFIG_HOME", pattern + "/config");
    Point("XDG_DATA_HOME", pattern + "/data");
    Point("XDG_STATE_HOME", pattern + "/state");
    Point("XDG_CACHE_HOME", pattern + "/cache");
    Point("XDG_RUNTIME_DIR", pattern + "/runtime");
    setenv("FENNIMORE_SETTINGS", (pattern + "/config/settings.sqlite3").c_str(), 1);
    unsetenv("FENNIMORE_CONTACTS");
    setenv("FEN_TEST_SCRATCH", pattern.c_str(), 1);
}

__attribute__((destructor(101))) void RemoveScratchEnvironment() {
    // A forked child that ends normally must not take its parent's folder away.
    if (ScratchFolder[0] == '\0' || getpid() != Maker) return;
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder, ignored);
}

}  // namespace
