// Camera: projection of known points, screen/viewport conversions, rays, and which camera is main.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/scene3d/Camera.h"
#include "tests/engine/scene3d/Scene3dFixture.h"

using namespace engine;
using scene3d_test::Scene3dTest;

namespace {

// Compares each component with the same absolute tolerance. Failures are reported at these lines,
// so callers that loop over cases add SCOPED_TRACE to tell which case failed.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class CameraTest : public Scene3dTest {
protected:
    void SetUp() override {
        // The screen size is static, shared by all cameras and tests. It is set here and put back
        // in TearDown so that a test which changes it does not affect the next.
        Camera::SetScreenSize(1080, 1920);
        GameObject* o = GameObject::Create("Cam");
        o->SetTag("MainCamera");
        cam = o->AddComponent<Camera>();
        // The angle is vertical. Half of it is the 25 degrees from which the tests derive their
        // expected values.
        cam->fieldOfView = 50.0f;
    }
    void TearDown() override { Camera::SetScreenSize(1080, 1920); }
    Camera* cam = nullptr;
};

}  // namespace

TEST_F(CameraTest, WorldToScreenOfKnownPoints) {
    const float w = 1080, h = 1920;
    // At depth z the view reaches tanHalf * z above and below the centre, and that times the
    // aspect to each side.
    const float tanHalf = std::tan(25.0f * kDeg2Rad);
    const float aspect = w / h;
    struct Case {
        const char* name;
        glm::vec3 world;
        glm::vec3 screen;
    };
    // For "left half way", the half width at depth 10 is tanHalf * aspect * 10. The point is at
    // half of that to the left, so it lands a quarter of the way across: 1080 / 4 = 270 pixels.
    // Points behind the camera still get x and y, so the sign of z is what tells them apart.
    const Case cases[] = {
        {"straight ahead lands in the centre", {0, 0, 10}, {w / 2, h / 2, 10}},
        {"top edge of the view", {0, tanHalf * 4, 4}, {w / 2, h, 4}},
        {"bottom edge", {0, -tanHalf * 4, 4}, {w / 2, 0, 4}},
        {"right edge", {tanHalf * aspect * 20, 0, 20}, {w, h / 2, 20}},
        {"left half way", {-tanHalf * aspect * 5, 0, 10}, {w / 4, h / 2, 10}},
        {"behind has negative depth", {0, 0, -3}, {w / 2, h / 2, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVec(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
    }
}

TEST_F(CameraTest, FollowsItsTransformAndZIsDistanceAlongForward) {
    // The game's rig: above and behind, looking down 35 degrees.
    cam->transform()->SetPosition({2, 6, -7});
    // A positive turn about x tilts the view down.
    cam->transform()->SetEulerAngles({35, 0, 0});
    const glm::vec3 fwd = cam->transform()->forward();
    // Nine units along forward must land in the centre of the screen with z = 9, whatever the
    // camera's position and tilt.
    const glm::vec3 ahead = cam->WorldToScreenPoint(glm::vec3(2, 6, -7) + fwd * 9.0f);
    ExpectVec(ahead, {540, 960, 9}, 0.05f);

    // The camera is turned about x only, so the world x axis is also its own right. One unit at
    // depth 9 is about 229 pixels, which puts x near 769 and leaves y alone.
    const glm::vec3 right = cam->WorldToScreenPoint(glm::vec3(2, 6, -7) + fwd * 9.0f + glm::vec3(1, 0, 0));
    EXPECT_GT(right.x, 560.0f);
    EXPECT_NEAR(right.y, 960.0f, 0.05f);
    EXPECT_NEAR(right.z, 9.0f, 1e-4f);  // a sideways step keeps the depth

    const glm::vec3 upper = cam->WorldToScreenPoint(glm::vec3(2, 6, -7) + fwd * 9.0f + cam->transform()->up());
    EXPECT_GT(upper.y, 980.0f);  // y grows upwards from the bottom
}

TEST_F(CameraTest, ScreenViewportAndWorldRoundTrip) {
    // Half the size with the same aspect of 0.5625. Pixels are divided by the screen size, 270 /
    // 540 = 0.5 and 960 / 960 = 1, while z passes through unchanged.
    Camera::SetScreenSize(540, 960);
    ExpectVec(cam->ScreenToViewportPoint({270, 960, 3}), {0.5f, 1.0f, 3}, 1e-6f);
    ExpectVec(cam->ScreenToViewportPoint({0, 0, 0}), {0, 0, 0}, 1e-6f);
    ExpectVec(cam->ViewportToScreenPoint({0.25f, 0.75f, 2}), {135, 720, 2}, 1e-4f);

    cam->transform()->SetPosition({1, 2, 3});
    cam->transform()->SetEulerAngles({20, 40, 0});
    // The z of each screen point is the depth at which it is placed in the world, so going back
    // must return all three components. The second point is the bottom right corner.
    for (const glm::vec3 screen : {glm::vec3(100, 200, 5), glm::vec3(540, 0, 12), glm::vec3(270, 480, 1)}) {
        const glm::vec3 world = cam->ScreenToWorldPoint(screen);
        ExpectVec(cam->WorldToScreenPoint(world), screen, 0.01f);
    }
}

TEST_F(CameraTest, RayThroughAScreenPointHitsWhatProjectsThere) {
    cam->transform()->SetPosition({0, 5, -5});
    cam->transform()->SetEulerAngles({30, 10, 0});
    const Camera::Ray centre = cam->ScreenPointToRay({540, 960, 0});
    ExpectVec(centre.direction, cam->transform()->forward(), 1e-5f);

    const glm::vec3 target{1.5f, 0.0f, 4.0f};
    const Camera::Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
    // The dot product is a distance along the ray only because the direction has unit length.
    // GetPoint then gives the ray's nearest point to the target, which equals the target only if
    // the ray passes through it.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectVec(ray.GetPoint(along), target, 1e-3f);
    // Rays start on the near plane, not at the camera's position.
    EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, MatricesAreLeftHanded) {
    // +z is forward: a point ahead lands inside clip space, one behind does not.
    const glm::vec4 ahead = cam->viewProjectionMatrix() * glm::vec4(0, 0, 5, 1);
    // The sign of w separates points ahead from points behind, so it has to be checked before
    // dividing by it.
    EXPECT_GT(ahead.w, 0.0f);
    EXPECT_LT(std::abs(ahead.z / ahead.w), 1.0f);
    const glm::vec4 behind = cam->viewProjectionMatrix() * glm::vec4(0, 0, -5, 1);
    EXPECT_LT(behind.w, 0.0f);
    // Depth -1 at the near plane, +1 at the far plane.
    const glm::vec4 nearP = cam->projectionMatrix() * glm::vec4(0, 0, cam->nearClipPlane, 1);
    // The projection matrix alone takes points in the camera's own space, so the plane distances
    // can be used directly as z.
    const glm::vec4 farP = cam->projectionMatrix() * glm::vec4(0, 0, cam->farClipPlane, 1);
    EXPECT_NEAR(nearP.z / nearP.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farP.z / farP.w, 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), cam);

    GameObject* second = GameObject::Create("Second");
    second->SetTag("MainCamera");
    Camera* other = second->AddComponent<Camera>();
    GameObject* untagged = GameObject::Create("Minimap");
    untagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // The untagged camera is listed too; the tag matters only when main is chosen.
    EXPECT_EQ(Camera::allCameras().size(), 3u);

    struct Step {
        const char* name;
        std::function<void()> act;
        Camera* expected;
    };
    // The steps build on each other. Disabling cam and enabling it again leaves the order other,
    // untagged, cam, so other stays main until its object is inactive. Cam then follows, although
    // the untagged camera is ahead of it. Once cam loses its tag there is no main, until the third
    // camera gets one.
    const Step steps[] = {
        {"first camera disabled", [&] { cam->SetEnabled(false); }, other},
        {"first enabled again goes to the back", [&] { cam->SetEnabled(true); }, other},
        {"second's object inactive", [&] { second->SetActive(false); }, cam},
        {"tag removed", [&] { cam->gameObject()->SetTag("Untagged"); }, nullptr},
        {"retagged", [&] { untagged->SetTag("MainCamera"); }, untagged->GetComponent<Camera>()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(Camera::main(), s.expected);
    }
    Destroy(untagged);
    // The destroyed camera is gone after this frame. Only cam is left in the list, and it no
    // longer has the tag.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraTest, BadScreenSizeIsRefused) {
    CaptureLogSink log;
    // One bad dimension refuses the whole call: the height stays 1920 and does not become 100.
    Camera::SetScreenSize(0, 100);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "SetScreenSize"));
    EXPECT_EQ(Camera::screenWidth(), 1080);
    EXPECT_EQ(Camera::screenHeight(), 1920);
}

// Framed for 9:16: narrower screens keep the frame's sides (its horizontal field of view) and see more above
// and below; wider ones keep its top and bottom and see more at the sides.
TEST_F(CameraTest, DesignAspectKeepsTheFramesSidesOnNarrowerScreens) {
    cam->designAspect = 1080.0f / 1920.0f;
    const float tanHalf = std::tan(25.0f * kDeg2Rad);
    // A point on the right edge of the frame at the design aspect, and one on its top edge.
    const glm::vec3 rightEdge{tanHalf * cam->designAspect * 20, 0, 20};
    // Both points are at depth 20, so their sum is the frame's top right corner at that depth.
    const glm::vec3 topEdge{0, tanHalf * 20, 20};
    struct Case {
        const char* name;
        glm::ivec2 screen;
        float rightX, topY;  // viewport x of rightEdge, viewport y of topEdge
    };
    // On the 20:9 screen the aspect is 0.45, below 0.5625, so the width is kept and the view grows
    // taller by 1.25. The top edge moves to 0.5 + 0.5 * 0.8 = 0.9. On the 4:3 screen the aspect is
    // 0.75, so the height is kept and the right edge moves to 0.5 + 0.5 * 0.75 = 0.875.
    const Case cases[] = {
        {"design shape", {1080, 1920}, 1.0f, 1.0f},
        {"20:9 phone: the sides stay, the top comes in", {1080, 2400}, 1.0f, 0.5f + 0.5f * 0.45f / 0.5625f},
        {"21:9 phone", {1080, 2520}, 1.0f, 0.5f + 0.5f * (1080.0f / 2520.0f) / 0.5625f},
        {"4:3 tablet: the top stays, the sides come in", {1536, 2048}, 0.5f + 0.5f * 0.5625f / 0.75f, 1.0f},
        {"landscape", {2400, 1080}, 0.5f + 0.5f * 0.5625f / (2400.0f / 1080.0f), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera::SetScreenSize(c.screen.x, c.screen.y);
        EXPECT_NEAR(cam->WorldToViewportPoint(rightEdge).x, c.rightX, 1e-4f);
        EXPECT_NEAR(cam->WorldToViewportPoint(topEdge).y, c.topY, 1e-4f);
        // The way back agrees with the projection.
        const glm::vec3 v = cam->WorldToViewportPoint(rightEdge + topEdge);
        ExpectVec(cam->ViewportToWorldPoint(v), rightEdge + topEdge, 1e-3f);
    }
    // Zero turns the fitting off: the vertical angle is 50 degrees on every shape, so the top edge
    // is back at 1 on the screen that gave 0.9.
    cam->designAspect = 0.0f;
    Camera::SetScreenSize(1080, 2400);
    EXPECT_NEAR(cam->WorldToViewportPoint(topEdge).y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->VerticalFieldOfView(0.45f), 50.0f);
}
