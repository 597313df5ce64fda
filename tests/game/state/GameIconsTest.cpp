// The game's icons in the engine's sprite atlas: each one painted inside its cell, in its own colours, and
// the three tiers of a food told apart by outline.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteShape.h"
#include "game/state/GameIcons.h"
#include "tests/support/AtlasProbe.h"

using engine::SpriteAtlas;
using engine::SpriteShape;
using engine::SpriteShapeName;

namespace {

// Registered before main(), as the program does before its first draw.
const bool kRegistered = (RegisterGameIcons(), true);

// The food icons are added by name, each taking the next free cell of the atlas.
SpriteShape Icon(const char* name) { return engine::SpriteShapeFromName(name); }

// Reads the painted cells back pixel by pixel and holds them against bounds on coverage, colour
// and alpha. The fixture hands At and MeanColor on to an AtlasProbe, while the outline comparison
// takes pixels from the atlas directly. Registration runs during static initialisation, so the
// atlas is fetched for a fixture after the icons are known. The tests only read from the atlas, so
// they can run in whatever order.
class GameIconsTest : public ::testing::Test {
protected:
    const SpriteAtlas& atlas = SpriteAtlas::Get();
    static constexpr int kCell = SpriteAtlas::kCellSize;

    // Members are initialised in the order they are declared, so this has to stay below atlas: the
    // probe keeps a reference to it.
    testing_support::AtlasProbe probe{atlas};

    const uint8_t* At(SpriteShape s, float x, float y) const { return probe.At(s, x, y); }
    glm::vec3 MeanColor(SpriteShape s, int* covered = nullptr) const { return probe.MeanColor(s, covered); }
};

TEST_F(GameIconsTest, EveryIconIsPaintedInsideItsCell) {
    ASSERT_TRUE(kRegistered);
    for (int i = 0; i < engine::kSpriteShapeCount; ++i) {
        const auto s = static_cast<SpriteShape>(i);
        if (!engine::IsIconShape(s) || SpriteShapeName(s).empty()) continue;  // a cell no icon has taken
        SCOPED_TRACE(std::string(SpriteShapeName(s)));
        int covered = 0;
        MeanColor(s, &covered);
        EXPECT_GT(covered, kCell * kCell / 25);
        EXPECT_EQ(probe.BorderAlpha(s), 0);  // clear, so mip levels do not bleed into the neighbours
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
        {Icon("orange"), [](glm::vec3 c) { return c.r > 0.85f && c.g > 0.35f && c.g < 0.7f && c.b < 0.25f; }, "orange"},
        {Icon("meat"), [](glm::vec3 c) { return c.r > c.g && c.g > c.b && c.r < 0.9f; }, "brown"},
        {Icon("milk"), [](glm::vec3 c) { return c.b > 0.8f && c.b >= c.r; }, "white and blue"},
        {Icon("chips"), [](glm::vec3 c) { return c.r > 0.8f && c.b < 0.3f; }, "red and yellow"},
        {Icon("doughnut"), [](glm::vec3 c) { return c.r > 0.8f && c.b > c.g * 0.8f; }, "pink"},
    };
    for (const IconCase& ic : icons) {
        const glm::vec3 c = MeanColor(ic.shape);
        EXPECT_TRUE(ic.looks(c)) << SpriteShapeName(ic.shape) << " should look " << ic.expected << ", mean "
                                 << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(GameIconsTest, TheThreeTiersOfAFoodDifferInOutlineNotOnlyInSize) {
    const SpriteShape tiers[][3] = {
        {Icon("orange"), Icon("orange2"), Icon("orange3")},
        {Icon("meat"), Icon("meat2"), Icon("meat3")},
        {Icon("milk"), Icon("milk2"), Icon("milk3")},
        {Icon("chips"), Icon("chips2"), Icon("chips3")},
        {Icon("doughnut"), Icon("doughnut2"), Icon("doughnut3")},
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
        {Icon("doughnut"), 0, 0, false},
        {Icon("doughnut"), 0, 0.56f, true},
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
