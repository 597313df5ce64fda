/*
 * Turns the camera's pose and lens settings into matrices and converts points between world,
 * viewport and screen space. Cameras enter a shared ordered list when enabled and leave it when
 * disabled or destroyed; the main camera is searched for in that list on each call. The screen
 * size is shared by all cameras, and aspect, projection and pixel conversions read it afresh, so a
 * resize takes effect on the next call. Screen conversions go through viewport space, and z stays
 * the view depth throughout.
 */
#include "engine/scene3d/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace engine {

ENGINE_DEFINE_TYPE(Camera)

namespace {
// Ordered (the main camera is the first one enabled); never destroyed, cameras may outlive statics.
std::vector<Camera*>& Cameras() {
    static auto* list = new std::vector<Camera*>();
    return *list;
}
int gScreenWidth = 1080;
int gScreenHeight = 1920;

// Keeps the order of the remaining cameras and does nothing if the camera is absent, so being
// disabled and then destroyed is harmless.
void Unlist(Camera* c) {
    auto& list = Cameras();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

void Camera::Describe(Fields& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("designAspect", &Camera::designAspect);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("sky", &Camera::sky);
    f.Field("skyTopColor", &Camera::skyTopColor);
    f.Field("skyHorizonColor", &Camera::skyHorizonColor);
    f.Field("fog", &Camera::fog);
    f.Field("fogColor", &Camera::fogColor);
    f.Field("fogStart", &Camera::fogStart);
    f.Field("fogEnd", &Camera::fogEnd);
}

Camera* Camera::main() {
    // A camera that is disabled and enabled again rejoins at the back, so another tagged camera
    // may then become the main one.
    for (Camera* c : Cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list itself, not a copy: enabling or disabling a camera while walking it
// invalidates the iterators.
const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

void Camera::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("Camera::SetScreenSize: refused " + std::to_string(width) + " x " + std::to_string(height) +
                     "; keeping " + std::to_string(gScreenWidth) + " x " + std::to_string(gScreenHeight));
        return;
    }
    // Both sizes are at least 1 here, which keeps the divisions in aspect() and
    // ScreenToViewportPoint away from zero.
    gScreenWidth = width;
    gScreenHeight = height;
}

int Camera::screenWidth() { return gScreenWidth; }
int Camera::screenHeight() { return gScreenHeight; }

float Camera::aspect() const { return static_cast<float>(gScreenWidth) / static_cast<float>(gScreenHeight); }

glm::mat4 Camera::viewMatrix() const { return ViewFromPose(transform()->position(), transform()->rotation()); }

float Camera::VerticalFieldOfView(float screenAspect) const {
    // The negated comparisons also catch NaN, which then falls back to the plain field of view.
    if (!(designAspect > 0.0f) || !(screenAspect > 0.0f) || screenAspect >= designAspect) return fieldOfView;
    // Same horizontal half-angle as at the design aspect: tan(h/2) = tan(v/2) * aspect.
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad) * designAspect / screenAspect;
    // With fieldOfView 60, designAspect 0.5625 and a screen aspect of 0.45, tanHalf is 0.577 *
    // 1.25 = 0.722, which gives about 71.6 degrees.
    return 2.0f * std::atan(tanHalf) * kRad2Deg;
}

glm::mat4 Camera::projectionMatrix() const {
    return PerspectiveLH(VerticalFieldOfView(aspect()), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // On the camera's plane there is no projection; report the centre rather than dividing by zero.
    if (clip.w == 0.0f) return {0.5f, 0.5f, view.z};
    // Dividing by w maps the visible range to -1..1, and the next line shifts it to 0..1. A point
    // behind the camera still gets an x and y, so callers must check for a negative z.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // The point at view depth z on the ray through the viewport point.
    const float tanHalf = std::tan(VerticalFieldOfView(aspect()) * 0.5f * kDeg2Rad);
    // Undoes the projection by hand: at 60 degrees and aspect 0.5625, viewport (1, 0.5, 10)
    // becomes view (3.25, 0, 10). It must use the same widened angle as projectionMatrix, or round
    // trips would drift on narrow screens.
    const glm::vec3 view{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * viewport.z,
                         (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z};
    return transform()->position() + transform()->rotation() * view;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    return {screen.x / static_cast<float>(gScreenWidth), screen.y / static_cast<float>(gScreenHeight), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * static_cast<float>(gScreenWidth), viewport.y * static_cast<float>(gScreenHeight),
            viewport.z};
}

Camera::Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Ray ray;
    ray.origin = nearPoint;
    ray.direction = SafeNormalize(nearPoint - transform()->position());
    // With nearClipPlane at 0 the near point is the camera's own position and gives no direction,
    // so the ray falls back to forward.
    if (IsZero(ray.direction)) ray.direction = transform()->forward();
    return ray;
}

Camera::Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
    auto& list = Cameras();
    // The search keeps a camera from being listed twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { Unlist(this); }
Camera::~Camera() { Unlist(this); }

}  // namespace engine
