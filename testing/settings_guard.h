#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace fen::platform {

// How long a write waits for another process's lock before it reports Busy; nullopt restores
// the normal timeout.
void SetSettingsBusyTimeoutForTesting(std::optional<int> milliseconds);
// The most bytes the store takes in one value, lowered so that a test reaches it with little
// data; nullopt restores the normal limit. Takes effect when the store is next opened.
void SetSettingsLengthLimitForTesting(std::optional<int> bytes);
// How many writes so far gave up after waiting the whole busy timeout for another process.
int32_t SettingsBusyWaitsForTesting();

// Points the settings store at a file in a fresh temporary folder for the life of the guard
// and puts FENNIMORE_SETTINGS back afterwards (tests only). The file itself is not created, so
// a test starts from "no store yet"; the folder and all in it are removed at the end.
class SettingsGuard {
public:
    SettingsGuard() {
        if (const char* previous = std::getenv("FENNIMORE_SETTINGS")) Previous = previous;
        std::string folder =
            (std::filesystem::temp_directory_path() / "fennimore-settings-XXXXXX").string();
        if (mkdtemp(folder.data())) Folder = folder;
        setenv("FENNIMORE_SETTINGS", Path().c_str(), 1);
    }
    ~SettingsGuard() {
        if (Previous) {
            setenv("FENNIMORE_SETTINGS", Previous->c_str(), 1);
        } else {
            unsetenv("FENNIMORE_SETTINGS");
        }
        std::error_code ignored;
        if (!Folder.empty()) std::filesystem::remove_all(Folder, ignored);
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

    std::string Path() const { return Folder + "/settings.sqlite3"; }
    const std::string& FolderPath() const { return Folder; }

private:
    std::optional<std::string> Previous;
    std::string Folder;
};

}  // namespace fen::platform
