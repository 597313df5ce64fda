#pragma once
// Where flying coins land on a money display: the centre of its coin icon (the child "Icon"), or the
// centre of the display itself when it has no such icon. A display's own position is its pivot, which
// for a plate hung from the screen's corner is that corner, not anything a player would see coins enter.
#include <glm/glm.hpp>

namespace engine {
class Transform;
}

inline constexpr const char* kCoinIconName = "Icon";

// World position (screen pixels on a screen-space canvas, the display's own z) of the landing point.
// A display that is not a UI rectangle lands coins on its position.
glm::vec3 CoinLandingPoint(const engine::Transform& moneyDisplay);
