#pragma once
// Where content sits inside a box: text inside its rectangle, children inside a layout group.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// Fractions of the free space left of and below the content: UpperLeft is (0, 1), LowerRight (1, 0).
inline glm::vec2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
