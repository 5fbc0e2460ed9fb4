#pragma once

// The surroundings of a contacts import in tests, shared by the import and the commands that
// run it.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <optional>

#include "testing/clock_guards.h"
#include "testing/contacts_guards.h"
#include "testing/settings_guard.h"

namespace fen::testing {

// A fresh settings store, a fixed today (1 February 2026), a private config folder, no
// contacts source named by the environment and a contacts service that asks nobody.
class ContactsImportFixture : public ::testing::Test {
protected:
    platform::SettingsGuard Settings;
    platform::TodayGuard Today{2026, 2, 1};
    platform::EnvironmentGuard Config{"XDG_CONFIG_HOME", Settings.FolderPath()};
    platform::EnvironmentGuard Contacts{"FENNIMORE_CONTACTS", std::nullopt};
    platform::ContactsServiceGuard Service;
};

// Caps the size of every file the process writes, as a full disk would (tests only).
class FileSizeLimitGuard {
public:
    explicit FileSizeLimitGuard(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimitGuard() {
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    FileSizeLimitGuard(const FileSizeLimitGuard&) = delete;
    FileSizeLimitGuard& operator=(const FileSizeLimitGuard&) = delete;

private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};

}  // namespace fen::testing
