// A key stored for the first time (a new profile's first tap, its first payout) takes pooled memory for
// its name and its entry, so once the pool has had that room the store asks the heap for nothing, and
// the keys still read back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

TEST(PreferencesAllocation, NewKeysAfterWarmUpTakeNoHeapMemoryAndReadBack) {
    // Names longer than a string holds in itself, as the game's are ("PlayerClickCount").
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back("PlayerRunPowerDate" + std::to_string(i));
    {
        MemoryPreferences warm;  // the same keys once, in a store that goes away
        for (const std::string& name : names) warm.SetInt(name, 1);
    }
    MemoryPreferences store;
    testing_support::StartCountingAllocations();
    for (size_t i = 0; i < names.size(); ++i) store.SetInt(names[i], static_cast<int>(i));
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(store.GetInt(names[i], -1), static_cast<int>(i)) << names[i];
    ASSERT_EQ(store.entries().size(), names.size());
    EXPECT_EQ(store.entries().front().key, "PlayerRunPowerDate0") << "listed in key order";
}

}  // namespace
}  // namespace engine
