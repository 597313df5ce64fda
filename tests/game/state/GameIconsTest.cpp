// The game's icons in the engine's sprite atlas: each one painted inside its cell, in its own colours, and
// the three tiers of a food told apart by outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteShape.h"
#include "game/state/GameIcons.h"

using engine::SpriteAtlas;
using engine::SpriteShape;
using engine::SpriteShapeName;

namespace {

// Registered before main(), as the program does before its first draw.
const bool kRegistered = (RegisterGameIcons(), true);

class GameIconsTest : public ::testing::Test {
protected:
    const SpriteAtlas& atlas = SpriteAtlas::Get();
    static constexpr int kCell = SpriteAtlas::kCellSize;

    // Pixel at a point of the cell in unit coordinates (-1..1, y up).
    const uint8_t* At(SpriteShape s, float x, float y) const {
        const int px = std::clamp(static_cast<int>((x * 0.5f + 0.5f) * kCell), 0, kCell - 1);
        const int py = std::clamp(static_cast<int>((y * 0.5f + 0.5f) * kCell), 0, kCell - 1);
        return atlas.CellPixel(s, px, py);
    }
    // Mean straight colour of the clearly covered pixels, and how many there are.
    glm::vec3 MeanColor(SpriteShape s, int* covered = nullptr) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const uint8_t* p = atlas.CellPixel(s, x, y);
                if (p[3] < 200) continue;
                sum += glm::vec3(p[0], p[1], p[2]) / static_cast<float>(p[3]);
                ++n;
            }
        if (covered) *covered = n;
        return n ? sum / static_cast<float>(n) : sum;
    }
};

TEST_F(GameIconsTest, EveryIconIsPaintedInsideItsCell) {
    ASSERT_TRUE(kRegistered);
    for (int i = 0; i < engine::kSpriteShapeCount; ++i) {
        const auto s = static_cast<SpriteShape>(i);
        if (!engine::IsIconShape(s)) continue;
        SCOPED_TRACE(std::string(SpriteShapeName(s)));
        int covered = 0;
        MeanColor(s, &covered);
        EXPECT_GT(covered, kCell * kCell / 25);
        // A transparent margin keeps mip levels from bleeding into the neighbours.
        int edge = 0;
        for (int k = 0; k < kCell; ++k)
            for (int m : {0, 1, kCell - 2, kCell - 1})
                edge += atlas.CellPixel(s, k, m)[3] + atlas.CellPixel(s, m, k)[3];
        EXPECT_EQ(edge, 0);
    }
}

TEST_F(GameIconsTest, IconsCarryTheirColours) {
    struct IconCase {
        SpriteShape shape;
        bool (*looks)(glm::vec3);
        const char* expected;
    };
    const IconCase icons[] = {
        {SpriteShape::Coin, [](glm::vec3 c) { return c.r > 0.8f && c.g > 0.5f && c.b < 0.35f; }, "gold"},
        {SpriteShape::Bolt, [](glm::vec3 c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.3f; }, "yellow"},
        {SpriteShape::Orange, [](glm::vec3 c) { return c.r > 0.85f && c.g > 0.35f && c.g < 0.7f && c.b < 0.25f; }, "orange"},
        {SpriteShape::Meat, [](glm::vec3 c) { return c.r > c.g && c.g > c.b && c.r < 0.9f; }, "brown"},
        {SpriteShape::Milk, [](glm::vec3 c) { return c.b > 0.8f && c.b >= c.r; }, "white and blue"},
        {SpriteShape::Chips, [](glm::vec3 c) { return c.r > 0.8f && c.b < 0.3f; }, "red and yellow"},
        {SpriteShape::Doughnut, [](glm::vec3 c) { return c.r > 0.8f && c.b > c.g * 0.8f; }, "pink"},
    };
    for (const IconCase& ic : icons) {
        const glm::vec3 c = MeanColor(ic.shape);
        EXPECT_TRUE(ic.looks(c)) << SpriteShapeName(ic.shape) << " should look " << ic.expected << ", mean "
                                 << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(GameIconsTest, TheThreeTiersOfAFoodDifferInOutlineNotOnlyInSize) {
    const SpriteShape tiers[][3] = {
        {SpriteShape::Orange, SpriteShape::Orange2, SpriteShape::Orange3},
        {SpriteShape::Meat, SpriteShape::Meat2, SpriteShape::Meat3},
        {SpriteShape::Milk, SpriteShape::Milk2, SpriteShape::Milk3},
        {SpriteShape::Chips, SpriteShape::Chips2, SpriteShape::Chips3},
        {SpriteShape::Doughnut, SpriteShape::Doughnut2, SpriteShape::Doughnut3},
    };
    // Share of the cell where one icon is painted and the other is not.
    auto apart = [&](SpriteShape a, SpriteShape b) {
        int differ = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                differ += (atlas.CellPixel(a, x, y)[3] > 128) != (atlas.CellPixel(b, x, y)[3] > 128);
        return static_cast<float>(differ) / static_cast<float>(kCell * kCell);
    };
    for (const auto& food : tiers) {
        SCOPED_TRACE(std::string(SpriteShapeName(food[0])));
        EXPECT_GT(apart(food[0], food[1]), 0.12f);
        EXPECT_GT(apart(food[1], food[2]), 0.12f);
        EXPECT_GT(apart(food[0], food[2]), 0.12f);
    }
}

TEST_F(GameIconsTest, HolesAndSolidsWhereTheIconsHaveThem) {
    struct Probe {
        SpriteShape shape;
        float x, y;
        bool opaque;
    };
    const Probe probes[] = {
        {SpriteShape::Doughnut, 0, 0, false},
        {SpriteShape::Doughnut, 0, 0.56f, true},
        {SpriteShape::Coin, 0, 0, true},
        {SpriteShape::Coin, 0.97f, 0.97f, false},
    };
    for (const Probe& p : probes) {
        const uint8_t a = At(p.shape, p.x, p.y)[3];
        if (p.opaque) EXPECT_GT(a, 230) << SpriteShapeName(p.shape) << " at " << p.x << "," << p.y;
        else EXPECT_LT(a, 25) << SpriteShapeName(p.shape) << " at " << p.x << "," << p.y;
    }
}

}  // namespace
