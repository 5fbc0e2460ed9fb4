// Two programs that each create a new entry at the same time are given the same key, since
// each takes one more than the highest stored. The one that saves second must not write over
// the other's entry, whether the store allocated its key or the caller chose it (the contacts
// import numbers its entries itself). Two stores in one process stand for the two programs.
#include <gtest/gtest.h>

#include "data/entry_store.h"
#include "testing/settings_guard.h"
#include "tests/reliability/entry_generation.h"

namespace fen::reliability {
namespace {

TEST(ReliabilityKeyCollisionTest, SecondFirstSaveMovesToAFreeKey) {
    struct Case {
        const char* Name;
        bool KeyChosenByCaller;
    };
    const Case cases[] = {
        {"key allocated by the store", false},
        {"key chosen by the caller", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::SettingsGuard settings;
        EntryStore window;
        EntryStore importer;
        const WideString chosen = window.AllocateEntryKey();
        ReminderEntry* typed =
            c.KeyChosenByCaller ? window.CreateBirthday(chosen) : window.CreateBirthday();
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

        // So is a save of an entry read from its subkey, however it came into memory.
        ReminderEntry* reread = importer.CreateOccasion(imported->EntryKey);
        importer.LoadEntry(reread);
        ApplyGeneration(*reread, 4);
        ASSERT_TRUE(importer.SaveEntry(reread));
        EXPECT_EQ(reread->EntryKey, imported->EntryKey);

        StoreSnapshot snapshot;
        std::string problem;
        ASSERT_TRUE(ReadSnapshot(snapshot, problem)) << problem;
        EXPECT_EQ(snapshot.Entries, (std::map<std::string, StoredEntry>{
                                        {imported->EntryKey.ToUtf8(), {EntryType::Occasion, 4}},
                                        {typed->EntryKey.ToUtf8(), {EntryType::Birthday, 3}}}));
    }
}

}  // namespace
}  // namespace fen::reliability
