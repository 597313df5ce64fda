/*
 * Loads a surface's settings and folds its emission into one flat colour.
 */
#include "engine/scene3d/Material.h"

#include "engine/core/Describe.h"

namespace engine {

ENGINE_DEFINE_TYPE(Material)

void Material::Describe(Fields& f) {
    f.Field("color", &Material::color);
    f.Field("lit", &Material::lit);
    f.Field("emissive", &Material::emissive);
}

glm::vec4 Material::surfaceColor() const {
    // Red 0.8 plus emission 0.5 is capped at 1; alpha ignores emission.
    return glm::vec4(glm::min(glm::vec3(color) + glm::vec3(emissive), glm::vec3(1.0f)), color.a);
}

}  // namespace engine
