// Mip levels halved on the CPU: each texel is the rounded mean of its 2x2 block, channels apart, and
// sizes that cannot halve in one direction keep their single row or column.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/MipChain.h"
#include "tests/support/AllocationCounter.h"

namespace {

using engine::HalveImage;

struct HalveCase {
    const char* name;
    int width, height, channels;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> expected;
};

TEST(MipChain, HalvesByRoundedBlockMeans) {
    const HalveCase cases[] = {
        {"one block, one channel", 2, 2, 1, {0, 10, 20, 30}, {15}},
        {"rounds half up", 2, 2, 1, {0, 0, 1, 1}, {1}},  // 2 / 4 = 0.5
        {"rounds a quarter down", 2, 2, 1, {0, 0, 0, 1}, {0}},
        {"white stays white", 2, 2, 1, {255, 255, 255, 255}, {255}},
        {"channels apart", 2, 2, 2, {255, 0, 255, 0, 255, 0, 255, 100}, {255, 25}},
        {"blocks apart", 4, 2, 1, {0, 0, 200, 200, 0, 0, 200, 200}, {0, 200}},
        {"rows apart", 2, 4, 1, {8, 8, 8, 8, 40, 40, 40, 40}, {8, 40}},
        {"odd width drops the last column", 3, 2, 1, {4, 4, 250, 4, 4, 250}, {4}},
        {"a single row halves along it", 4, 1, 1, {0, 2, 10, 20}, {1, 15}},
        {"a single column halves down it", 1, 4, 1, {6, 2, 0, 100}, {4, 50}},
        {"one texel stays", 1, 1, 3, {7, 8, 9}, {7, 8, 9}},
    };
    for (const HalveCase& c : cases)
        EXPECT_EQ(HalveImage(c.pixels, c.width, c.height, c.channels), c.expected) << c.name;
}

TEST(MipChain, AChainOfHalvingsEndsAtOneTexelWithTheMean) {
    // 8x8 RGBA, every texel a different value: three halvings give the mean of the whole image.
    std::vector<uint8_t> pixels;
    int sum[4] = {};
    for (int i = 0; i < 64; ++i)
        for (int c = 0; c < 4; ++c) {
            const auto v = static_cast<uint8_t>((i * 3 + c * 50) % 256);
            pixels.push_back(v);
            sum[c] += v;
        }
    int size = 8;
    while (size > 1) {
        pixels = HalveImage(pixels, size, size, 4);
        size /= 2;
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size * size * 4));
    }
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(pixels[static_cast<size_t>(c)], sum[c] / 64.0, 1.0) << "channel " << c;
}

// A chain made level by level into two lists: the same levels as HalveImage, asking the heap for nothing.
TEST(MipChain, HalvingIntoListsMatchesAndAllocatesNothing) {
    std::vector<uint8_t> image(16 * 16 * 4);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 % 251);
    EXPECT_EQ(engine::HalvedBytes(16, 16, 4), 8u * 8 * 4);
    EXPECT_EQ(engine::HalvedBytes(1, 5, 3), 1u * 2 * 3);
    std::vector<uint8_t> a(8 * 8 * 4), b(4 * 4 * 4);
    engine::HalveImageInto(image, 16, 16, 4, a);
    EXPECT_EQ(a, HalveImage(image, 16, 16, 4));
    engine::HalveImageInto(a, 8, 8, 4, b);
    EXPECT_EQ(b, HalveImage(a, 8, 8, 4));

    testing_support::StartCountingAllocations();
    engine::HalveImageInto(image, 16, 16, 4, a);
    engine::HalveImageInto(a, 8, 8, 4, b);
    engine::HalveImageInto(b, 4, 4, 4, std::span(a).first(2 * 2 * 4));
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    a.resize(2 * 2 * 4);
    EXPECT_EQ(a, HalveImage(HalveImage(HalveImage(image, 16, 16, 4), 8, 8, 4), 4, 4, 4));
}

}  // namespace
