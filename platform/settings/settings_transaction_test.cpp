/*
 * Checks that a SettingsTransaction stores all of its writes or none: each case writes
 * App\Modified in a fresh store and ends the transaction its own way, then checks the status the
 * end reported and whether the value was kept once the transaction object is gone.
 */
#include "platform/settings/settings_transaction.h"

#include <gtest/gtest.h>

#include <functional>

#include "testing/settings_guard.h"

namespace fen::platform {
namespace {

// Whether App\Modified holds a value after the transaction's end.
bool ModifiedStored() {
    SettingsKey key = 0;
    // A missing App key counts as nothing stored.
    if (OpenSettingsKey(SettingsCurrentUser, u"App", key) != SettingsStatus::Ok) return false;
    uint32_t size = 0;
    // Only the status is used: Ok counts as stored, any other result as not.
    const bool found = ReadSettingsValue(key, u"Modified", nullptr, size) == SettingsStatus::Ok;
    CloseSettingsKey(key);
    return found;
}

TEST(SettingsTransactionTest, CommitsAllOrRollsBackAll) {
    struct Case {
        const char* name;
        // Writes through the transaction's key and ends it; returns what its end reported.
        std::function<SettingsStatus(SettingsTransaction&)> run;
        SettingsStatus ended;
        bool stored;
    };
    const int32_t one = 1;
    auto write = [&](SettingsTransaction& t) {
        return WriteSettingsValue(t.Key(), u"Modified", SettingsTypeNumber, &one, sizeof one);
    };
    const Case cases[] = {
        {"committed",
         [&](SettingsTransaction& t) {
             write(t);
             return t.Commit();
         },
         SettingsStatus::Ok, true},
        {"rolled back",
         [&](SettingsTransaction& t) {
             write(t);
             t.Rollback();
             return SettingsStatus::Ok;
         },
         SettingsStatus::Ok, false},
        {"left without an end",
         [&](SettingsTransaction& t) {
             // No end here, so the destructor's Rollback must throw the write away.
             write(t);
             return SettingsStatus::Ok;
         },
         SettingsStatus::Ok, false},
        {"a refused write spoils the commit",
         [&](SettingsTransaction& t) {
             write(t);
             // A lone surrogate as the name is refused, and that failure makes the whole commit
             // fail, taking the earlier good write with it.
             WriteSettingsValue(t.Key(), u"\xD800", SettingsTypeNumber, &one, sizeof one);
             return t.Commit();
         },
         SettingsStatus::InvalidArgument, false},
        {"a second end is refused",
         [&](SettingsTransaction& t) {
             write(t);
             // The first Commit stores the write; the second finds Open false with Opened Ok, so
             // it gets InvalidArgument.
             t.Commit();
             return t.Commit();
         },
         SettingsStatus::InvalidArgument, true},
    };
    for (const Case& c : cases) {
        SettingsGuard store;
        {
            // The block lets the destructor end any open transaction before ModifiedStored looks.
            SettingsTransaction transaction(SettingsCurrentUser, u"App");
            ASSERT_EQ(transaction.Begun(), SettingsStatus::Ok) << c.name;
            EXPECT_EQ(c.run(transaction), c.ended) << c.name;
        }
        EXPECT_EQ(ModifiedStored(), c.stored) << c.name;
    }
}

}  // namespace
}  // namespace fen::platform
