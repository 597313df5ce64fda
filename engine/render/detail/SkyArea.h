#pragma once
// Where the sky can show a gradient: the part of the frame whose view directions point above the eye's
// height. Below that line every direction points down, where the sky is its horizon colour all over, so a
// frame can clear to that colour and shade the sky only above the line (a camera looking down at a track
// shades none at all).
#include <array>

#include <glm/glm.hpp>

namespace engine::detail {

// A convex polygon in clip-space x, y (-1..1, counter-clockwise), at most five corners.
struct SkyArea {
    std::array<glm::vec2, 5> corners{};
    int count = 0;  // 0: the whole frame looks down
};

// invViewProj takes clip space to the world; eye is the camera's position. A view whose far plane does not
// map to finite points in front of the eye gets the whole frame.
SkyArea SkyAreaAboveHorizon(const glm::mat4& invViewProj, const glm::vec3& eye);

}  // namespace engine::detail
