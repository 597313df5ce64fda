/*
 * Measures a mesh's box and sphere from its positions and checks that its arrays fit together. The
 * radius is taken from the stored box's centre, so ComputeBounds must run after the positions
 * change and before boundingRadius is read.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

float MeshData::boundingRadius() const {
    const glm::vec3 c = boundsCenter();
    float r2 = 0.0f;
    for (const glm::vec3& p : positions) {
        const glm::vec3 d = p - c;
        // Squared lengths are compared, so one root at the end is enough.
        r2 = std::max(r2, glm::dot(d, d));
    }
    return std::sqrt(r2);
}

void MeshData::ComputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    boundsMin = boundsMax = positions.front();
    for (const glm::vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

bool MeshData::Validate(std::string* why) const {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (positions.empty() || indices.empty()) return fail("mesh '" + name + "' has no triangles");
    // A uint16_t index reaches vertex 65535, so exactly 65536 vertices still fit.
    if (positions.size() > 65536) return fail("mesh '" + name + "' has more than 65536 vertices");
    if (normals.size() != positions.size()) return fail("mesh '" + name + "' needs one normal per position");
    if (!uvs.empty() && uvs.size() != positions.size())
        return fail("mesh '" + name + "' needs no uvs or one per position");
    if (indices.size() % 3 != 0) return fail("mesh '" + name + "' index count is not a multiple of 3");
    for (uint16_t i : indices)
        if (i >= positions.size()) return fail("mesh '" + name + "' has an index out of range");
    return true;
}

}  // namespace engine
