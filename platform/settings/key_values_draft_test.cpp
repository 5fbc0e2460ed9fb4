#include "platform/settings/key_values_draft.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/settings/packed_values.h"

namespace fen::platform {
namespace {

// The draft against PackedValues applied to one blob, write by write: every answer, the size
// and the packed result must agree, whether the draft holds the key packed or indexed.
struct DraftCase {
    const char* Name;
    unsigned Seed;
    // Values in the key before the first write.
    int Loaded;
    // Names the writes choose from, in any ASCII case.
    int Names;
    // The most bytes of data one write carries.
    size_t MostData;
};

class KeyValuesDraftTest : public ::testing::TestWithParam<DraftCase> {};

TEST_P(KeyValuesDraftTest, AgreesWithTheBlobWrittenEachTime) {
    const DraftCase& c = GetParam();
    std::mt19937 random(c.Seed);
    auto pick = [&random](size_t most) {
        return std::uniform_int_distribution<size_t>(0, most)(random);
    };
    auto nameOf = [&](size_t number) {
        std::string name = "Value" + std::to_string(number);
        for (char& ch : name) {
            if (pick(1) == 1) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        return name;
    };
    std::string blob;
    std::string next;
    for (int i = 0; i < c.Loaded; ++i) {
        const std::string name = nameOf(static_cast<size_t>(i));
        const std::string data(pick(c.MostData), 'l');
        const SettingsValueView value{name, 1, data};
        ASSERT_TRUE(PackedValues::Merge(blob, std::span(&value, 1), next));
        blob.swap(next);
    }
    KeyValuesDraft draft;
    ASSERT_TRUE(draft.Load(7, blob));
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        const std::string name = nameOf(pick(static_cast<size_t>(c.Names)));
        const size_t what = pick(9);
        if (what < 6) {
            const std::string data(pick(c.MostData), static_cast<char>('a' + pick(25)));
            const SettingsValueView write{name, static_cast<uint32_t>(pick(4)), data};
            draft.Write(std::span(&write, 1));
            ASSERT_TRUE(PackedValues::Merge(blob, std::span(&write, 1), next));
            blob.swap(next);
        } else if (what < 8) {
            bool removed = false;
            ASSERT_TRUE(PackedValues::Remove(blob, name, next, removed));
            blob.swap(next);
            EXPECT_EQ(draft.Remove(name), removed);
        } else {
            SettingsValueView expected;
            SettingsValueView found;
            const bool there = PackedValues::Find(blob, name, expected);
            ASSERT_EQ(draft.Find(name, found), there);
            if (there) {
                EXPECT_EQ(found.Name, expected.Name);
                EXPECT_EQ(found.Type, expected.Type);
                EXPECT_TRUE(found.Data == expected.Data);
            }
        }
        ASSERT_EQ(draft.PackedSize(), blob.size());
    }
    std::string packed;
    draft.Pack(packed);
    EXPECT_TRUE(PackedValues::IsValid(packed));
    // Compared as a whole: a difference printed would be the whole blob.
    EXPECT_TRUE(packed == blob);
    EXPECT_EQ(draft.Key(), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyValuesDraftTest,
    ::testing::Values(DraftCase{"small_key_stays_packed", 1, 3, 8, 20},
                      DraftCase{"grows_past_packed_into_the_index", 2, 0, 400, 40},
                      DraftCase{"large_key_loaded_in_order", 3, 800, 1200, 12},
                      DraftCase{"large_data_rewritten_and_compacted", 4, 40, 60, 9000}),
    [](const ::testing::TestParamInfo<DraftCase>& row) { return std::string(row.param.Name); });

TEST(KeyValuesDraftTest, RefusesValuesThatAreNotValid) {
    KeyValuesDraft draft;
    EXPECT_FALSE(draft.Load(3, "\x05"));
    EXPECT_EQ(draft.Key(), 0);
}

}  // namespace
}  // namespace fen::platform
