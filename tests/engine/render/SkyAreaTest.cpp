// The part of the frame the sky shades: above the line where view directions turn from down to up.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/detail/SkyArea.h"

namespace engine {
namespace {

constexpr float kAspect = 540.0f / 960.0f;

struct View {
    glm::mat4 viewProj;
    glm::vec3 eye;
};

// A left-handed camera at eye looking along forward, rolled about it by roll degrees.
View Camera(glm::vec3 eye, glm::vec3 forward, float rollDegrees = 0.0f, float farPlane = 100.0f) {
    const glm::vec3 up = glm::rotate(glm::mat4(1.0f), glm::radians(rollDegrees), forward) * glm::vec4(0, 1, 0, 0);
    const glm::mat4 view = glm::lookAtLH(eye, eye + forward, up);
    return {glm::perspectiveLH(glm::radians(50.0f), kAspect, 0.3f, farPlane) * view, eye};
}

// Whether the view direction through a clip-space point rises, as the sky shader sees it.
bool LooksUp(const View& v, glm::vec2 p) {
    const glm::vec4 far = glm::inverse(v.viewProj) * glm::vec4(p, 1.0f, 1.0f);
    return far.y / far.w - v.eye.y > 0.0f;
}

// Whether p lies inside the convex polygon (either winding), with a small margin for points on an edge.
bool Inside(const detail::SkyArea& area, glm::vec2 p) {
    float sign = 0.0f;
    for (int i = 0; i < area.count; ++i) {
        const glm::vec2 a = area.corners[i], b = area.corners[(i + 1) % area.count];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(cross) < 1e-4f) continue;
        if (sign == 0.0f) sign = cross;
        else if ((cross > 0.0f) != (sign > 0.0f)) return false;
    }
    return true;
}

TEST(SkyAreaTest, CoversExactlyThePartOfTheFrameThatLooksUp) {
    const struct Case {
        const char* what;
        View view;
        int corners;
    } cases[] = {
        {"the game's rig: 35 degrees down, the whole frame below the horizon",
         Camera({0, 6, -7}, {0, -std::sin(glm::radians(35.0f)), std::cos(glm::radians(35.0f))}), 0},
        {"level: the horizon across the middle", Camera({0, 1, 0}, {0, 0, 1}), 4},
        {"looking up: all sky", Camera({0, 1, 0}, {0, 0.8f, 0.6f}), 4},
        {"level and rolled: the line crosses the sides", Camera({0, 1, 0}, {0, 0.05f, 1}, 40.0f), 4},
        {"up and rolled: the line cuts a corner off", Camera({0, 1, 0}, {0, 0.36f, 1}, 40.0f), 5},
        {"down and rolled: a corner of sky", Camera({0, 1, 0}, {0, -0.3f, 1}, 40.0f), 3},
        {"far plane far off: the same line", Camera({0, 1, 0}, {0, 0.36f, 1}, 40.0f, 1e6f), 5},
    };
    for (const Case& c : cases) {
        const detail::SkyArea area = detail::SkyAreaAboveHorizon(glm::inverse(c.view.viewProj), c.view.eye);
        EXPECT_EQ(area.count, c.corners) << c.what;
        for (int i = 0; i < area.count; ++i) {
            EXPECT_LE(std::abs(area.corners[i].x), 1.0f + 1e-5f) << c.what;
            EXPECT_LE(std::abs(area.corners[i].y), 1.0f + 1e-5f) << c.what;
        }
        // Every point of a grid over the frame: inside the area exactly when its direction rises.
        int mismatches = 0;
        for (int y = 0; y <= 40; ++y)
            for (int x = 0; x <= 40; ++x) {
                const glm::vec2 p(x / 20.0f - 1.0f, y / 20.0f - 1.0f);
                if (LooksUp(c.view, p) == (area.count > 0 && Inside(area, p))) continue;
                // Points on the line itself may go either way.
                const glm::vec4 far = glm::inverse(c.view.viewProj) * glm::vec4(p, 1.0f, 1.0f);
                if (std::abs(far.y / far.w - c.view.eye.y) > 1e-3f) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << c.what;
    }
}

TEST(SkyAreaTest, AFrameLookingDownClearsToTheHorizonAndDrawsNoSky) {
    NullRenderDevice device;
    const glm::vec3 eye(0, 6, -7);
    const glm::mat4 view = glm::lookAtLH(eye, glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspectiveLH(glm::radians(50.0f), kAspect, 0.3f, 70.0f);
    for (const bool down : {true, false}) {
        device.BeginFrame(540, 960, {0, 0, 0, 1});
        device.SetCamera(down ? view : glm::lookAtLH(eye, eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)), proj, eye);
        device.SetSky({0.2f, 0.5f, 1.0f}, {0.7f, 0.85f, 1.0f});
        device.EndFrame();
        EXPECT_EQ(device.settings().clearColor, glm::vec4(0.7f, 0.85f, 1.0f, 1.0f))
            << "under a sky the clear is its horizon colour";
        EXPECT_EQ(device.settings().skyCornerCount, down ? 0 : 4);
        EXPECT_EQ(device.stats().drawCalls, down ? 0 : 1);
    }
    device.BeginFrame(540, 960, {0.1f, 0.2f, 0.3f, 0.5f});
    device.EndFrame();
    EXPECT_EQ(device.settings().clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 0.5f)) << "no sky: the colour given";
}

}  // namespace
}  // namespace engine
