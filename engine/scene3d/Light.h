#pragma once
// Light: the scene's directional light, shining along its object's forward, with the ambient colour
// that lights the shaded sides. The renderer uses Light::main(): the first live light.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Fields;

class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 ambient{0.45f, 0.48f, 0.55f, 1.0f};

    static void Describe(Fields& f);

    // The first live light in the order lights were enabled, or null.
    static Light* main();

    // The way the light travels (towards the scene), unit length.
    glm::vec3 direction() const;
    // Colour times intensity.
    glm::vec3 radiance() const { return glm::vec3(color) * intensity; }

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace engine
