/*
 * Registers both test icons through the initialisers of two constants, which also record the
 * outcome for the tests.
 */
#include "tests/engine/render/TestCoin.h"

#include "engine/render/SpriteAtlas.h"

namespace engine::testing_icons {

void PaintTestCoin(ShapeCanvas& c) { c.Fill([](glm::vec2 p) { return SdBox(p, {0, 0}, {0.5f, 0.5f}); }, kCoinGold); }

const bool kTestCoinRegistered = SpriteAtlas::RegisterIcon(SpriteShape::Coin, PaintTestCoin);
// Looks the name up only after registration succeeds, since an unknown name logs a warning.
const SpriteShape kTestBadge =
    SpriteAtlas::RegisterIcon("test_badge", PaintTestCoin) ? SpriteShapeFromName("test_badge") : SpriteShape::None;

}  // namespace engine::testing_icons
