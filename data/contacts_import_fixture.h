#pragma once

// The surroundings of a contacts import in tests, shared by the import and its command.

#include <gtest/gtest.h>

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

}  // namespace fen::testing
