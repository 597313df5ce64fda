// The ring keeps the latest lines oldest first, and once made writes lines without the heap.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/LineRing.h"
#include "tests/support/AllocationCounter.h"

TEST(LineRing, KeepsTheLatestLinesOldestFirst) {
    engine::LineRing<3> ring;
    EXPECT_TRUE(ring.empty());
    for (const char* text : {"a", "b", "c", "d", "e"}) ring.Push() = text;
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring[0], "c");
    EXPECT_EQ(ring[1], "d");
    EXPECT_EQ(ring[2], "e");

    ring.Clear();
    EXPECT_TRUE(ring.empty());
    ring.Push() = "f";
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0], "f");
}

TEST(LineRing, LinesWithinTheRoomAskTheHeapForNothing) {
    engine::LineRing<4> ring;
    const std::string fits(engine::LineRing<4>::kLineRoom, 'x');
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 12; ++i) ring.Push().assign(fits);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);

    // A longer line grows its slot once; the slot keeps that room when it comes round again.
    const std::string longer(2 * engine::LineRing<4>::kLineRoom, 'y');
    ring.Push().assign(longer);
    for (int i = 0; i < 3; ++i) ring.Push().assign(fits);
    testing_support::StartCountingAllocations();
    ring.Push().assign(longer);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_EQ(ring[3], longer);
}
