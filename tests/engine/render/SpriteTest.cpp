/*
 * Checks the names of sprite shapes and the pixels, cells and registration rules of the atlas that
 * holds their pictures. The fixture tests all read the one atlas that SpriteAtlas::Get() returns,
 * so cells painted by one test stay painted for the next. Pictures are registered during static
 * initialisation; once the atlas exists a new one is refused, which the registration test relies
 * on. Where a test needs an independent result, it builds a second atlas and compares bytes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/ShapeCanvas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteShape.h"
#include "tests/engine/render/TestCoin.h"
#include "tests/support/AtlasProbe.h"

namespace engine {
namespace {

using testing_icons::kTestBadge;
using testing_icons::kTestCoinRegistered;
using testing_icons::PaintTestCoin;

// Differs from the coin's picture in both size (0.3 against 0.5) and colour, so a registration
// wrongly accepted would show up in the pixel comparison.
void PaintOtherSquare(ShapeCanvas& c) { c.Fill([](glm::vec2 p) { return SdBox(p, {0, 0}, {0.3f, 0.3f}); }, glm::vec4(1)); }

TEST(SpriteShapeTest, EveryShapeHasAUniqueNameThatParsesBack) {
    std::set<std::string_view> seen;
    for (int i = 0; i < kSpriteShapeCount; ++i) {
        const auto shape = static_cast<SpriteShape>(i);
        const std::string_view name = SpriteShapeName(shape);
        if (name.empty()) continue;  // a cell no icon has taken
        EXPECT_TRUE(seen.insert(name).second) << name;
        // Starts at a value no loop index reaches, so a parse that returns true without writing
        // its result still fails the comparison.
        SpriteShape parsed = SpriteShape::Count;
        EXPECT_TRUE(TryParseSpriteShape(name, parsed)) << name;
        EXPECT_EQ(parsed, shape) << name;
    }
}

// Case and underscores are ignored, but the rest must match in full: "coins" does not find the
// coin. TestBadge finds an icon that was registered by name as test_badge.
TEST(SpriteShapeTest, NamesMatchLooselyAndUnknownOnesWarn) {
    const std::pair<const char*, SpriteShape> cases[] = {
        {"coin", SpriteShape::Coin},          {"Coin", SpriteShape::Coin},
        {"RoundedRect", SpriteShape::RoundedRect}, {"rounded_rect", SpriteShape::RoundedRect},
        {"SOFT_CIRCLE", SpriteShape::SoftCircle},  {"TestBadge", kTestBadge},
    };
    // Captures from before the first lookup, so the known names are shown to log nothing and the
    // count of two belongs to the two failed lookups.
    CaptureLogSink logs;
    for (const auto& [name, shape] : cases) EXPECT_EQ(SpriteShapeFromName(name), shape) << name;
    EXPECT_TRUE(logs.lines.empty());
    EXPECT_EQ(SpriteShapeFromName("coins"), SpriteShape::None);
    EXPECT_EQ(SpriteShapeFromName(""), SpriteShape::None);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "unknown sprite"), 2);
}

// Gives each test the shared atlas and short forms of the probe's calls. Cell coordinates run from
// -1 to 1 on both axes with 0 at the centre, so a half-extent of 0.5 spans half the cell.
class SpriteAtlasTest : public ::testing::Test {
protected:
    const SpriteAtlas& atlas = SpriteAtlas::Get();
    static constexpr int kCell = SpriteAtlas::kCellSize;

    // Must stay below atlas, because members initialise in declaration order and the probe is
    // built from that reference.
    testing_support::AtlasProbe probe{atlas};

    // Points at the four bytes of one pixel; index 3 is its alpha.
    const uint8_t* At(SpriteShape s, float x, float y) const { return probe.At(s, x, y); }
    glm::vec3 MeanColor(SpriteShape s, int* covered = nullptr) const { return probe.MeanColor(s, covered); }
};

TEST_F(SpriteAtlasTest, IsDeterministicAndPremultiplied) {
    // Cells are painted when first asked for: a few now, in reverse order, then the rest at once must give
    // the bytes of an atlas painted in one go.
    for (SpriteShape s : {SpriteShape::Ring, SpriteShape::Coin, SpriteShape::Circle}) {
        // Called only for its side effect of painting the cell; the rectangle is not needed here.
        atlas.CellUV(s);
        const auto& painted = atlas.paintedCells();
        EXPECT_NE(std::find(painted.begin(), painted.end(), s), painted.end()) << SpriteShapeName(s);
    }
    const SpriteAtlas again = SpriteAtlas::Build();
    // Asking for pixels() paints whatever is still missing, so this comparison has to come before
    // the count of painted cells below.
    EXPECT_EQ(again.pixels(), atlas.pixels());
    EXPECT_EQ(atlas.paintedCells().size(), static_cast<size_t>(kSpriteShapeCount - 1));  // all but None
    const auto& px = atlas.pixels();
    size_t violations = 0;
    // Premultiplied means no colour byte exceeds its pixel's alpha: red 200 with alpha 128 would
    // count as one violation. Counting them gives a single failure message instead of one per
    // byte.
    for (size_t i = 0; i < px.size(); i += 4)
        for (int k = 0; k < 3; ++k) violations += px[i + k] > px[i + 3];
    EXPECT_EQ(violations, 0u);
}

TEST_F(SpriteAtlasTest, EveryPaintedShapeStaysInsideItsCellAndCoversSomething) {
    // Index 0 is None, which has no picture, so the loops over cells start at 1.
    for (int i = 1; i < kSpriteShapeCount; ++i) {
        const auto s = static_cast<SpriteShape>(i);
        SCOPED_TRACE(std::string(SpriteShapeName(s)));
        int covered = 0;
        MeanColor(s, &covered);
        if (IsIconShape(s) && s != SpriteShape::Coin && s != kTestBadge) {
            EXPECT_EQ(covered, 0);  // this binary registers no picture for it
            continue;
        }
        // At least 4 percent of the cell. The coin's square, half the cell wide and high, covers
        // about 25 percent.
        EXPECT_GT(covered, kCell * kCell / 25);
        if (s == SpriteShape::Rect) continue;  // fills its whole cell by design
        EXPECT_EQ(probe.BorderAlpha(s), 0);
    }
}

TEST_F(SpriteAtlasTest, MaskShapesAreWhite) {
    for (int i = 1; i < kSpriteShapeCount; ++i) {
        const auto s = static_cast<SpriteShape>(i);
        // Icons bring their own colours: the gold coin has no blue, so its smallest channel would
        // fail the check below.
        if (IsIconShape(s)) continue;
        const glm::vec3 c = MeanColor(s);
        EXPECT_GT(std::min({c.r, c.g, c.b}), 0.99f) << SpriteShapeName(s);
    }
}

TEST_F(SpriteAtlasTest, AnIconShowsThePictureItWasGiven) {
    // Stops here on failure, since the colour and alpha checks mean nothing without the picture.
    ASSERT_TRUE(kTestCoinRegistered);
    const glm::vec3 c = MeanColor(SpriteShape::Coin);
    EXPECT_NEAR(c.r, 1.0f, 0.01f);
    EXPECT_NEAR(c.g, 0.8f, 0.01f);
    EXPECT_NEAR(c.b, 0.0f, 0.01f);
    // The square covers the middle half of the cell, and nothing outside it.
    EXPECT_EQ(At(SpriteShape::Coin, 0.0f, 0.0f)[3], 255);
    // Both coordinates are just within the 0.5 half-extent; the next two probes step outside it on
    // one axis each.
    EXPECT_EQ(At(SpriteShape::Coin, 0.45f, -0.45f)[3], 255);
    EXPECT_EQ(At(SpriteShape::Coin, 0.6f, 0.0f)[3], 0);
    EXPECT_EQ(At(SpriteShape::Coin, 0.0f, -0.6f)[3], 0);
}

TEST_F(SpriteAtlasTest, RefusesPicturesItCannotShow) {
    // The fixture has made the atlas, so only the picture the coin already has is still taken.
    const auto kUnnamedCell = static_cast<SpriteShape>(static_cast<int>(kTestBadge) + 1);
    // A null error means the call is expected to succeed and log nothing.
    struct Case {
        SpriteShape shape;
        ShapePainter paint;
        bool taken;
        const char* error;
    };
    const Case cases[] = {
        {SpriteShape::Coin, PaintTestCoin, true, nullptr},
        {SpriteShape::Coin, PaintOtherSquare, false, "too late"},
        {kTestBadge, PaintOtherSquare, false, "too late"},
        {kUnnamedCell, PaintOtherSquare, false, "takes no picture"},
        {SpriteShape::Star, PaintOtherSquare, false, "takes no picture"},
        {SpriteShape::None, PaintOtherSquare, false, "takes no picture"},
        {SpriteShape::Count, PaintOtherSquare, false, "takes no picture"},
        {SpriteShape::Bolt, nullptr, false, "takes no picture"},
    };
    // A copy, not a reference, so that a later change to the shared atlas can be detected. Taking
    // it also paints every remaining cell.
    const std::vector<uint8_t> before = atlas.pixels();
    for (const Case& c : cases) {
        // The cases include Count, one past the last shape, so SpriteShapeName has to accept that
        // value too.
        SCOPED_TRACE(std::string(SpriteShapeName(c.shape)));
        // A new sink for each case, so the single expected error cannot come from an earlier one.
        CaptureLogSink logs;
        EXPECT_EQ(SpriteAtlas::RegisterIcon(c.shape, c.paint), c.taken);
        if (c.error) EXPECT_EQ(logs.Count(LogLevel::Error, c.error), 1);
        else EXPECT_TRUE(logs.lines.empty());
    }
    // By name: a known icon keeps its picture, a new name finds the atlas made, a mask's name takes none.
    struct NamedCase {
        const char* name;
        ShapePainter paint;
        bool taken;
        const char* error;
    };
    // The two late_icon rows show which refusal wins: without a painter the error is about the
    // picture, even though the atlas is already made.
    const NamedCase named[] = {
        {"test_badge", PaintTestCoin, true, nullptr},
        {"coin", PaintTestCoin, true, nullptr},
        {"late_icon", PaintOtherSquare, false, "too late"},
        {"late_icon", nullptr, false, "takes no picture"},
        {"star", PaintOtherSquare, false, "takes no picture"},
    };
    for (const NamedCase& c : named) {
        SCOPED_TRACE(c.name);
        CaptureLogSink logs;
        EXPECT_EQ(SpriteAtlas::RegisterIcon(std::string_view(c.name), c.paint), c.taken);
        if (c.error) EXPECT_EQ(logs.Count(LogLevel::Error, c.error), 1);
        else EXPECT_TRUE(logs.lines.empty());
    }
    SpriteShape parsed = SpriteShape::None;
    EXPECT_FALSE(TryParseSpriteShape("late_icon", parsed));  // a refused name takes no cell
    EXPECT_EQ(SpriteAtlas::Get().pixels(), before);
    EXPECT_EQ(SpriteAtlas::Build().pixels(), before);  // a refused picture is not kept for later atlases either
}

// Samples single points where each shape must be solid or empty. For example (0.97, 0.97) lies
// about 1.37 from the centre, outside any circle that fits in the cell, while the ring is empty at
// 0 and solid at 0.8.
TEST_F(SpriteAtlasTest, HolesAndSolidsWhereTheShapesHaveThem) {
    struct Probe {
        SpriteShape shape;
        float x, y;
        bool opaque;
    };
    const Probe probes[] = {
        {SpriteShape::Circle, 0, 0, true},     {SpriteShape::Circle, 0.97f, 0.97f, false},
        {SpriteShape::Ring, 0, 0, false},      {SpriteShape::Ring, 0.8f, 0, true},
        {SpriteShape::Lock, 0, -0.26f, false}, {SpriteShape::Lock, 0.4f, -0.6f, true},
        {SpriteShape::Gear, 0, 0, false},      {SpriteShape::Gear, 0.5f, 0, true},
        {SpriteShape::Star, 0, 0, true},       {SpriteShape::Star, 0.7f, -0.1f, false},
        {SpriteShape::Dot, 0, 0, true},        {SpriteShape::Dot, 0.7f, 0, false},
        {SpriteShape::SoftCircle, 0, 0, true},
    };
    for (const Probe& p : probes) {
        const uint8_t a = At(p.shape, p.x, p.y)[3];
        // The limits leave about a tenth of the 0 to 255 range at either end, so a probe need not
        // be exactly opaque or clear.
        if (p.opaque) EXPECT_GT(a, 230) << SpriteShapeName(p.shape) << " at " << p.x << "," << p.y;
        else EXPECT_LT(a, 25) << SpriteShapeName(p.shape) << " at " << p.x << "," << p.y;
    }
    // The soft circle fades out towards its rim.
    EXPECT_LT(At(SpriteShape::SoftCircle, 0.7f, 0)[3], At(SpriteShape::SoftCircle, 0.3f, 0)[3]);
}

TEST_F(SpriteAtlasTest, CellUVsAreDistinctAndInsideTheTexture) {
    std::set<std::pair<float, float>> corners;
    for (int i = 1; i < kSpriteShapeCount; ++i) {
        const Rect uv = atlas.CellUV(static_cast<SpriteShape>(i));
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.x + uv.width, 1.0f);
        EXPECT_LE(uv.y + uv.height, 1.0f);
        // insert reports false when an earlier shape already has this corner, which would mean two
        // shapes share a cell.
        EXPECT_TRUE(corners.insert({uv.x, uv.y}).second);
    }
}

}  // namespace
}  // namespace engine
