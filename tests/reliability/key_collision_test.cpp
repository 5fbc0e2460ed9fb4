// Two programs that each create a new entry at the same time are given the same key, since
// each takes one more than the highest stored. The one that saves second must not write over
// the other's entry. Two stores in one process stand for the two programs.
#include <gtest/gtest.h>

#include "data/entry_store.h"
#include "testing/settings_guard.h"
#include "tests/reliability/entry_generation.h"

namespace fen::reliability {
namespace {

TEST(ReliabilityKeyCollisionTest, SecondFirstSaveMovesToAFreeKey) {
    platform::SettingsGuard settings;
    EntryStore window;
    EntryStore importer;
    ReminderEntry* typed = window.CreateBirthday();
    ReminderEntry* imported = importer.CreateOccasion();
    ASSERT_EQ(typed->EntryKey, imported->EntryKey) << "both allocate before either saves";
    ApplyGeneration(*typed, 1);
    ApplyGeneration(*imported, 2);

    ASSERT_TRUE(importer.SaveEntry(imported));
    ASSERT_TRUE(window.SaveEntry(typed));
    EXPECT_NE(typed->EntryKey, imported->EntryKey);

    // A later save of the same entry is an edit and stays where it is.
    const WideString moved = typed->EntryKey;
    ApplyGeneration(*typed, 3);
    ASSERT_TRUE(window.SaveEntry(typed));
    EXPECT_EQ(typed->EntryKey, moved);

    StoreSnapshot snapshot;
    std::string problem;
    ASSERT_TRUE(ReadSnapshot(snapshot, problem)) << problem;
    EXPECT_EQ(snapshot.Entries, (std::map<std::string, StoredEntry>{
                                    {imported->EntryKey.ToUtf8(), {EntryType::Occasion, 2}},
                                    {typed->EntryKey.ToUtf8(), {EntryType::Birthday, 3}}}));
}

}  // namespace
}  // namespace fen::reliability
