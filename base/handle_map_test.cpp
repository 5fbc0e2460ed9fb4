#include "base/handle_map.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

// Window handles are opaque pointers on the platform; any ordered type will do here.
struct FakeWindow {};
using Handle = const FakeWindow*;

struct Served {
    int Id = 0;
};

TEST(HandleMapTest, UnknownHandleYieldsNoObjectAndLeavesAnEmptyEntry) {
    HandleMap<Handle, Served> map;
    FakeWindow window;

    EXPECT_EQ(map.Lookup(&window), nullptr);
    EXPECT_EQ(map.Count(), 1u);
    // A second look-up reuses the entry instead of adding another.
    EXPECT_EQ(map.Lookup(&window), nullptr);
    EXPECT_EQ(map.Count(), 1u);
}

TEST(HandleMapTest, SetObjectIsFoundPerHandleAndCanBeReplaced) {
    HandleMap<Handle, Served> map;
    FakeWindow first;
    FakeWindow second;
    Served a{1};
    Served b{2};

    map.Lookup(&first);  // an early message before the object attached itself
    map.Set(&first, &a);
    map.Set(&second, &b);
    EXPECT_EQ(map.Lookup(&first), &a);
    EXPECT_EQ(map.Lookup(&second), &b);

    // A new window that happens to reuse a handle attaches its own object.
    map.Set(&first, &b);
    EXPECT_EQ(map.Lookup(&first), &b);
    EXPECT_EQ(map.Count(), 2u);
}

}  // namespace
}  // namespace fen
