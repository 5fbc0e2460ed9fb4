#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/running_copy/running_copy.h"

namespace fen::platform {

// Points XDG_RUNTIME_DIR at a fresh private folder /tmp/fen-<name>-XXXXXX for the life of the
// guard (tests only), so that no running copy outside the test answers or is announced to.
// Afterwards it stops publishing, puts the variable back and removes the folder.
class RuntimeFolderGuard {
public:
    explicit RuntimeFolderGuard(std::string_view name) {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) Saved = old;
        std::string pattern = "/tmp/fen-" + std::string(name) + "-XXXXXX";
        Folder = mkdtemp(pattern.data());
        setenv("XDG_RUNTIME_DIR", Folder.c_str(), 1);
    }
    ~RuntimeFolderGuard() {
        StopPublishingRunningCopy();
        if (Saved)
            setenv("XDG_RUNTIME_DIR", Saved->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(Folder);
    }
    RuntimeFolderGuard(const RuntimeFolderGuard&) = delete;
    RuntimeFolderGuard& operator=(const RuntimeFolderGuard&) = delete;

private:
    std::string Folder;
    std::optional<std::string> Saved;
};

}  // namespace fen::platform
