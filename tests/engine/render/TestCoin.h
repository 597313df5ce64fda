#pragma once
// The engine paints no icon of its own. This test binary gives the coin slot a plain gold square (the
// middle half of the cell), and the same picture to one icon added by name ("test_badge"), registered
// before main() so every test here, in any order, sees one atlas.
#include "engine/render/ShapeCanvas.h"
#include "engine/render/SpriteShape.h"

namespace engine::testing_icons {

inline const glm::vec4 kCoinGold(1.0f, 0.8f, 0.0f, 1.0f);
void PaintTestCoin(ShapeCanvas& c);
// True when the registration was taken.
extern const bool kTestCoinRegistered;
// The cell the named icon took.
extern const SpriteShape kTestBadge;

}  // namespace engine::testing_icons
