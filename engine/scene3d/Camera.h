#pragma once
// Camera: a perspective view of the scene from its object's position and rotation (looking along the
// transform's forward, left-handed: +x right, +y up, +z forward in view space).
//
// The main camera is the first live camera on an object tagged "MainCamera", in the order the cameras
// were enabled. All cameras fill the screen, whose size in pixels the platform sets with SetScreenSize.
//
// Point spaces:
//   screen    pixels, origin at the bottom left, y up; z = distance in front of the camera along forward
//   viewport  0..1 across the screen, same origin and z
//   world     scene units
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Fields;

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
        glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    float fieldOfView = 60.0f;  // vertical, degrees, at designAspect (or at every aspect while that is 0)
    // The width / height the view is framed for. On a screen narrower than that the camera keeps the
    // horizontal field of view it has there and widens the vertical one, so the sides of the frame stay in
    // view; on a wider screen it keeps the vertical one and shows more at the sides. 0 keeps the vertical
    // field of view at every shape.
    float designAspect = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.55f, 0.78f, 0.98f, 1.0f};  // clear colour where no sky is drawn
    bool sky = true;  // a vertical gradient behind the scene
    glm::vec4 skyTopColor{0.36f, 0.62f, 0.96f, 1.0f};
    glm::vec4 skyHorizonColor{0.80f, 0.91f, 1.0f, 1.0f};
    bool fog = false;  // linear by distance, from fogStart to fogEnd
    glm::vec4 fogColor{0.80f, 0.91f, 1.0f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 80.0f;

    static void Describe(Fields& f);

    // The first live camera tagged "MainCamera", or null.
    static Camera* main();
    // Every live camera, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // Set by the platform when the window or offscreen target changes; 1080 x 1920 until then.
    // Sizes below 1 are refused with a warning.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();
    int pixelWidth() const { return screenWidth(); }
    int pixelHeight() const { return screenHeight(); }
    float aspect() const;
    // The vertical field of view in degrees used on a screen of this aspect (width / height).
    float VerticalFieldOfView(float aspect) const;

    // World to view space; the transform's scale is ignored.
    glm::mat4 viewMatrix() const;
    // View to GL clip space (depth -1 at near, +1 at far).
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // z of the argument is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the point (x, y; z ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace engine
