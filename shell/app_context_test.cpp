/*
 * Checks the process-wide context in three ways. Built on an empty settings store, it starts with
 * the default periods, two distinct fonts and no file. Built on a fixture store, it loads both
 * entries in order of days to go and leaves the store exactly as it was. In a child process ended
 * by exit(), its teardown steps are printed in the expected order.
 */
#include "shell/app_context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/entry_store.h"
#include "testing/clock_guards.h"
#include "testing/settings_guard.h"
#include "platform/settings/settings_store.h"
#include "shell/overrides.h"

namespace fen {
namespace {

// Everything below the application key, flattened to one comparable text.
std::string StoreSnapshot() {
    std::vector<platform::SettingsKeyCopy> tree;
    // Copies the whole subtree under ApplicationKey; each key adds a bracketed path line and one
    // name:type:data line per value.
    platform::CopySettingsTree(platform::SettingsCurrentUser, ApplicationKey, tree);
    std::string text;
    for (const auto& key : tree) {
        text += "[" + key.Path + "]\n";
        for (const auto& value : key.Values)
            text += value.Name + ":" + std::to_string(value.Type) + ":" + value.Data + "\n";
    }
    return text;
}

// Two entries in the store and no "Modified" value, so that any write at all would show.
void WriteFixtureStore() {
    EntryStore writer;
    ReminderEntry* ann = writer.CreateBirthday();
    ann->SetBirthday(WideString(u"Ann"), WideString(u"Lee"), 20, 3, 1980, true, false);
    ASSERT_TRUE(writer.SaveEntry(ann));
    ReminderEntry* party = writer.CreateOccasion();
    party->SetOccasion(WideString(u"Party"), 12, 3, 2010, false, 7, WideString());
    ASSERT_TRUE(writer.SaveEntry(party));
    platform::SettingsKey key = 0;
    ASSERT_EQ(platform::CreateSettingsKey(platform::SettingsCurrentUser, ApplicationKey,
                                          platform::SettingsAccessAll, key),
              platform::SettingsStatus::Ok);
    // Deleting the value after the saves means that a later snapshot differs if loading or
    // teardown writes it back.
    platform::DeleteSettingsValue(key, u"Modified");
    platform::CloseSettingsKey(key);
}

TEST(AppContextTest, FirstStartWithoutStoreIsEmptyWithDefaultsAndCreatesNoFile) {
    platform::SettingsGuard settings;
    AppContext context;
    EXPECT_EQ(context.Instance, platform::InstanceHandle::None);
    ASSERT_TRUE(context.Store);
    EXPECT_EQ(context.Store->Count(), 0);
    EXPECT_EQ(context.Store->CardReminderPeriod, 7);
    EXPECT_EQ(context.Store->GiftReminderPeriod, 7);
    EXPECT_EQ(context.Store->DisplayPeriod, 14);
    EXPECT_TRUE(context.Store->AlwaysDisplayNext);
    EXPECT_NE(context.NormalFont, platform::FontHandle::None);
    EXPECT_NE(context.BoldFont, platform::FontHandle::None);
    EXPECT_NE(context.NormalFont, context.BoldFont);
    EXPECT_FALSE(std::filesystem::exists(settings.Path()));
}

TEST(AppContextTest, LoadsTheWholeStoreByPriorityAndWritesNothingBack) {
    platform::SettingsGuard settings;
    // With today fixed at 10 March 2026, the party on 12 March is 2 days away and Ann's birthday
    // on 20 March is 10 days away, so the party sorts first.
    platform::TodayGuard today(2026, 3, 10);
    WriteFixtureStore();
    std::string before = StoreSnapshot();
    {
        AppContext context;
        ASSERT_EQ(context.Store->Count(), 2);
        EXPECT_TRUE(context.Store->At(0)->Description == WideString(u"Party"));  // in 2 days
        EXPECT_EQ(context.Store->At(0)->DaysToGo, 2);
        EXPECT_EQ(context.Store->At(1)->DaysToGo, 10);
    }
    EXPECT_EQ(StoreSnapshot(), before);
}

void PrintTeardownStep(const char* step) {
    std::fprintf(stderr, "teardown: %s\n", step);
}

// The process-wide objects of a whole process: a child runs this test binary, builds the real
// objects before main() on the fixture store and ends with exit(), which tears them down.
TEST(AppContextTest, AtExitTheMapsGoBeforeTheStoreAndTheFontsAndNothingIsWritten) {
    // The threadsafe style runs the statement in a freshly started copy of the test binary, so the
    // child's App() is the real one built before main(). In the child, exit code 3 marks a store
    // that did not load both entries, so the order check cannot pass by accident.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::SettingsGuard settings;
    WriteFixtureStore();
    std::string before = StoreSnapshot();
    EXPECT_EXIT(
        {
            if (App().Store->Count() != 2) std::_Exit(3);
            internal::TeardownObserverOverride() = PrintTeardownStep;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "teardown: main-window map\nteardown: store\nteardown: normal font\n"
        "teardown: bold font\n");
    EXPECT_EQ(StoreSnapshot(), before);
}

}  // namespace
}  // namespace fen
