// The shared generator: fixed algorithm, range ends, determinism.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(RandomTest, MatchesTheReferenceXoshiro128StarStarSequence) {
    // Recorded runs and scenarios depend on this exact stream; the numbers are the algorithm's own
    // published outputs for the state {1, 2, 3, 4}.
    RandomGenerator rng;
    rng.SetState({1, 2, 3, 4});
    const std::vector<uint32_t> expected = {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u};
    for (uint32_t e : expected) EXPECT_EQ(rng.NextUInt(), e);
}

TEST(RandomTest, SameSeedSameSequenceDifferentSeedDifferent) {
    RandomGenerator a(1234), b(1234), c(1235);
    bool anyDifferent = false;
    for (int i = 0; i < 1000; ++i) {
        const int va = a.Range(0, 1000000);
        EXPECT_EQ(va, b.Range(0, 1000000));
        anyDifferent |= va != c.Range(0, 1000000);
    }
    EXPECT_TRUE(anyDifferent);

    // Reseeding restarts the sequence; the shared generator behaves like any other.
    Random::Seed(77);
    const float first = Random::Value();
    const glm::vec3 second = Random::InsideUnitSphere();
    Random::Seed(77);
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::InsideUnitSphere(), second);
    RandomGenerator same(77);
    EXPECT_EQ(same.Value(), first);
}

TEST(RandomTest, SavedStateResumesTheSequence) {
    RandomGenerator rng(5);
    rng.NextUInt();
    const RandomGenerator::State saved = rng.state();
    const uint32_t next = rng.NextUInt();
    rng.SetState(saved);
    EXPECT_EQ(rng.NextUInt(), next);

    CaptureLogSink logs;
    rng.SetState({0, 0, 0, 0});
    EXPECT_TRUE(logs.Has(LogLevel::Error, "all-zero"));
    RandomGenerator zeroSeeded(0);
    EXPECT_EQ(rng.NextUInt(), zeroSeeded.NextUInt());
}

TEST(RandomTest, IntRangeExcludesTheUpperEnd) {
    struct Row {
        int min, max;
    };
    RandomGenerator rng(42);
    for (Row r : std::vector<Row>{{0, 3}, {-5, -2}, {7, 8}, {-1, 1}}) {
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            const int v = rng.Range(r.min, r.max);
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.max);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), r.max - r.min) << "[" << r.min << ", " << r.max << ")";
    }
}

TEST(RandomTest, IntRangeEdgeCases) {
    RandomGenerator rng(9);
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = rng.Range(INT_MIN, INT_MAX);  // the full span does not overflow
        ASSERT_NE(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, IntRangeIsUnbiased) {
    // Over a span of 3 * 2^30, a plain modulo would give the low third half of all draws, and a plain
    // multiply-and-shift every third value twice its share.
    RandomGenerator rng(3);
    const int64_t span = 3LL << 30;
    const int max = static_cast<int>(INT_MIN + span);
    int lowThird = 0, multiplesOfThree = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const int64_t offset = static_cast<int64_t>(rng.Range(INT_MIN, max)) - INT_MIN;
        ASSERT_LT(offset, span);
        if (offset < span / 3) ++lowThird;
        if (offset % 3 == 0) ++multiplesOfThree;
    }
    EXPECT_NEAR(lowThird / static_cast<double>(draws), 1.0 / 3.0, 0.02);
    EXPECT_NEAR(multiplesOfThree / static_cast<double>(draws), 1.0 / 3.0, 0.02);
}

TEST(RandomTest, FloatRangeReachesBothEndsExactly) {
    // 2^24 steps from 0 to 1: scan one fixed stream for the draws that give the ends (this seed meets
    // both within two million draws).
    RandomGenerator scan(2030);
    long long firstZero = -1, firstOne = -1;
    for (long long i = 0; i < (1LL << 28) && (firstZero < 0 || firstOne < 0); ++i) {
        const float v = scan.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        if (v == 0.0f && firstZero < 0) firstZero = i;
        if (v == 1.0f && firstOne < 0) firstOne = i;
    }
    ASSERT_GE(firstZero, 0);
    ASSERT_GE(firstOne, 0);

    // The same draws through Range give min and max themselves, even for ends that do not subtract cleanly.
    auto drawAt = [](long long index, float min, float max) {
        RandomGenerator rng(2030);
        for (long long i = 0; i < index; ++i) rng.NextUInt();
        return rng.Range(min, max);
    };
    EXPECT_EQ(drawAt(firstZero, 0.1f, 0.7f), 0.1f);
    EXPECT_EQ(drawAt(firstOne, 0.1f, 0.7f), 0.7f);
    EXPECT_EQ(drawAt(firstOne, -3.3f, 1e7f), 1e7f);
    EXPECT_EQ(drawAt(firstOne, 2.0f, -1.0f), -1.0f);  // reversed ends stay inside [max, min]
    EXPECT_EQ(drawAt(firstZero, 2.0f, -1.0f), 2.0f);
}

TEST(RandomTest, FloatRangeStaysInside) {
    RandomGenerator rng(11);
    for (int i = 0; i < 100000; ++i) {
        const float v = rng.Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
    }
    EXPECT_EQ(rng.Range(4.5f, 4.5f), 4.5f);
}

TEST(RandomTest, ShapesStayOnOrInsideTheUnitBall) {
    RandomGenerator rng(8);
    for (int i = 0; i < 10000; ++i) {
        const glm::vec3 in = rng.InsideUnitSphere();
        ASSERT_LE(glm::dot(in, in), 1.0f);
        ASSERT_NEAR(glm::length(rng.OnUnitSphere()), 1.0f, 1e-5f);
        const glm::vec2 c = rng.InsideUnitCircle();
        ASSERT_LE(glm::dot(c, c), 1.0f);
        ASSERT_NEAR(glm::length(rng.OnUnitCircle()), 1.0f, 1e-5f);
    }
    // Not stuck in one octant: the mean of many draws is near the centre.
    glm::vec3 sum(0.0f);
    for (int i = 0; i < 20000; ++i) sum += rng.InsideUnitSphere();
    EXPECT_LT(glm::length(sum / 20000.0f), 0.02f);
}

}  // namespace
}  // namespace engine
