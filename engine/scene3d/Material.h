#pragma once
// Material: how a mesh's surface looks, a data asset under assets/Materials ("Materials/Red" reads
// assets/Materials/Red.json: {"type": "Material", "color": "#E53935", "lit": true}).
// Flat colours only: the game's look needs no textures.
#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"  // ENGINE_COMPONENT

namespace engine {

class Fields;

class Material : public Asset {
    ENGINE_COMPONENT(Material)
public:
    glm::vec4 color{1.0f};
    bool lit = true;                  // false: drawn in its plain colour, no light or shade
    glm::vec4 emissive{0.0f, 0.0f, 0.0f, 0.0f};  // added to the lit colour; alpha unused; black for none

    static void Describe(Fields& f);

    bool hasEmission() const { return emissive.r > 0.0f || emissive.g > 0.0f || emissive.b > 0.0f; }
    // The colour a renderer without emission support should draw: colour plus emission, clamped.
    glm::vec4 surfaceColor() const;
};

}  // namespace engine
