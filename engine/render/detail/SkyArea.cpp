#include "engine/render/detail/SkyArea.h"

#include <cmath>

namespace engine::detail {

SkyArea SkyAreaAboveHorizon(const glm::mat4& invViewProj, const glm::vec3& eye) {
    const glm::vec2 frame[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    // The far point of a clip position is linear in x, y before its divide, and so is its height above
    // the eye times w: the sky's "up" keeps that sign, and the line where it is 0 is straight.
    float height[4];
    bool finite = true;
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 far = invViewProj * glm::vec4(frame[i], 1.0f, 1.0f);
        height[i] = far.y - eye.y * far.w;
        finite = finite && far.w > 0.0f && std::isfinite(height[i]);
    }
    SkyArea area;
    if (!finite) {
        for (const glm::vec2& c : frame) area.corners[area.count++] = c;
        return area;
    }
    // The frame's rectangle cut by that line, keeping the side above it.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const bool inside = height[i] > 0.0f, nextInside = height[j] > 0.0f;
        if (inside) area.corners[area.count++] = frame[i];
        if (inside != nextInside) {
            const float t = height[i] / (height[i] - height[j]);
            area.corners[area.count++] = frame[i] + (frame[j] - frame[i]) * t;
        }
    }
    if (area.count < 3) area.count = 0;
    return area;
}

}  // namespace engine::detail
