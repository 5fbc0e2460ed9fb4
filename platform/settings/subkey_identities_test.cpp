#include "platform/settings/subkey_identities.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>

#include "testing/settings_guard.h"
#include "testing/store_sql.h"

namespace fen::platform {
namespace {

constexpr std::u16string_view Parent = u"Software\\Maker\\App";

void CreateEntry(std::u16string_view name) {
    // Opening the parent with CreateSettingsKey makes it when it is absent, and saving an entry a
    // second time reaches the same key, which the identity checks rely on.
    SettingsKey parent = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, Parent, SettingsAccessAll, parent),
              SettingsStatus::Ok);
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(parent, name, SettingsAccessAll, key), SettingsStatus::Ok);
    const int32_t one = 1;
    EXPECT_EQ(WriteSettingsValue(key, u"Type", SettingsTypeNumber, &one, sizeof one),
              SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(parent), SettingsStatus::Ok);
}

void DeleteEntry(std::u16string_view name) {
    SettingsKey parent = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, Parent, SettingsAccessAll, parent),
              SettingsStatus::Ok);
    EXPECT_EQ(DeleteSettingsKey(parent, name), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(parent), SettingsStatus::Ok);
}

std::map<std::string, std::string> Identities() {
    std::vector<SubkeyIdentity> list;
    std::string detail;
    EXPECT_EQ(SubkeyIdentities(Parent, list, detail), SettingsStatus::Ok) << detail;
    // Keyed by name, so two calls compare equal whatever order the list comes in.
    return {list.begin(), list.end()};
}

TEST(SubkeyIdentitiesTest, StableUniqueAndNeverPassedToAReusedKey) {
    platform::SettingsGuard settings;
    CreateEntry(u"#1");
    CreateEntry(u"#2");
    const auto first = Identities();
    ASSERT_EQ(first.size(), 2u);
    // The version-4 form: the third group starts with 4 and the fourth with 8, 9, a or b.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (const auto& [name, identity] : first)
        EXPECT_TRUE(std::regex_match(identity, uuid)) << name << ": " << identity;
    EXPECT_NE(first.at("#1"), first.at("#2"));
    EXPECT_EQ(Identities(), first) << "asked again, nothing changes";

    // Saving an entry again keeps its key, and so its identity.
    CreateEntry(u"#1");
    EXPECT_EQ(Identities().at("#1"), first.at("#1"));

    // A deleted entry's key taken by a new entry, also the highest one.
    DeleteEntry(u"#2");
    // #2 is deleted and made again before #1, so each new key may take the row a deleted one
    // freed, the highest included; the identities must still be new.
    CreateEntry(u"#2");
    DeleteEntry(u"#1");
    CreateEntry(u"#1");
    const auto after = Identities();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after.at("#1"), first.at("#1"));
    EXPECT_NE(after.at("#2"), first.at("#2"));
    // The new #1 must not inherit the identity #2 held before either.
    EXPECT_NE(after.at("#1"), first.at("#2"));
    EXPECT_EQ(QueryStoreNumber(settings.Path(), "SELECT count(*) FROM key_identities"), 2)
        << "the deleted keys' identities went with them";
}

TEST(SubkeyIdentitiesTest, TheStoreStaysAsOlderCopiesReadIt) {
    platform::SettingsGuard settings;
    std::vector<SubkeyIdentity> list;
    std::string detail;
    ASSERT_EQ(SubkeyIdentities(Parent, list, detail), SettingsStatus::Ok);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(std::filesystem::exists(settings.Path())) << "no store is created";

    CreateEntry(u"#1");
    // Read only after the first entry exists, since until then there is no store file to query.
    const int64_t version = QueryStoreNumber(settings.Path(), "PRAGMA user_version");
    const int64_t applicationId = QueryStoreNumber(settings.Path(), "PRAGMA application_id");
    ASSERT_EQ(Identities().size(), 1u);
    EXPECT_EQ(QueryStoreNumber(settings.Path(), "PRAGMA user_version"), version);
    EXPECT_EQ(QueryStoreNumber(settings.Path(), "PRAGMA application_id"), applicationId);
    EXPECT_EQ(CheckSettingsStore(detail), SettingsStatus::Ok) << detail;
    std::vector<SettingsKeyCopy> tree;
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, Parent, tree), SettingsStatus::Ok);
    ASSERT_EQ(tree.size(), 2u) << "no key or value was added";
    EXPECT_EQ(tree[1].Values.size(), 1u);

    // Once every entry has its identity, a store that cannot be written still answers.
    const auto before = Identities();
    // Read-only for its owner; with every entry already holding its identity, the call has nothing
    // to write.
    ASSERT_EQ(chmod(settings.Path().c_str(), 0400), 0);
    // root writes anyway; then there is nothing to see here.
    if (access(settings.Path().c_str(), W_OK) != 0) {
        EXPECT_EQ(Identities(), before);
    }
}

}  // namespace
}  // namespace fen::platform
