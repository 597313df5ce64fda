#pragma once
// CPU geometry: indexed triangles with per-vertex normals and optional uvs.
// Winding: for each triangle (a, b, c), cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position
    std::vector<glm::vec2> uvs;      // empty, or one per position
    std::vector<uint16_t> indices;   // three per triangle
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    glm::vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
    // Radius of the sphere around boundsCenter() that holds every vertex.
    float boundingRadius() const;

    void ComputeBounds();
    // True when the arrays agree in size and every index is in range; otherwise says why.
    bool Validate(std::string* why = nullptr) const;
};

}  // namespace engine
