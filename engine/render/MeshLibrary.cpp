#include "engine/render/MeshLibrary.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 8> kNames = {"cube",  "sphere", "cylinder", "capsule",
                                                    "plane", "torus",  "cone",     "quad"};

// Widens a mesh turned about y with `segments` sides so that its flat sides, not its corners, lie on the
// round surface. A coarse band laid over a finer, slightly thinner pole (a marker post's stripes) then
// still covers it instead of sinking in where its sides cut the corners.
MeshData Around(MeshData mesh, int segments) {
    const float widen = 1.0f / std::cos(3.14159265f / static_cast<float>(segments));
    for (glm::vec3& p : mesh.positions) {
        p.x *= widen;
        p.z *= widen;
    }
    for (glm::vec3& n : mesh.normals) n = glm::normalize(glm::vec3(n.x / widen, n.y, n.z / widen));
    return mesh;
}

struct Library {
    std::array<MeshData, kNames.size()> meshes{MeshBuilder::Cube(),  MeshBuilder::Sphere(), MeshBuilder::Cylinder(),
                                               MeshBuilder::Capsule(), MeshBuilder::Plane(),  MeshBuilder::Torus(),
                                               MeshBuilder::Cone(),    MeshBuilder::Quad()};
    // By kNames index. Thresholds are on the bounding sphere's diameter in pixels, which for the long
    // shapes (cylinder, capsule) is about twice their width: each level's corners stand out of the round
    // surface by under a pixel (n sides: half the diameter times 1 / cos(pi / n) - 1).
    std::array<std::vector<MeshLibrary::Lod>, kNames.size()> lods{{
        {},
        {{Around(MeshBuilder::Sphere(16, 10), 16), 76.0f},
         {Around(MeshBuilder::Sphere(10, 6), 10), 29.0f},
         {Around(MeshBuilder::Sphere(6, 4), 6), 10.0f}},
        {{Around(MeshBuilder::Cylinder(16), 16), 150.0f},
         {Around(MeshBuilder::Cylinder(10), 10), 58.0f},
         {Around(MeshBuilder::Cylinder(6), 6), 20.0f}},
        {{Around(MeshBuilder::Capsule(16, 5), 16), 150.0f},
         {Around(MeshBuilder::Capsule(10, 3), 10), 58.0f},
         {Around(MeshBuilder::Capsule(6, 2), 6), 20.0f}},
        {},
        {{MeshBuilder::Torus(24, 8), 76.0f}, {MeshBuilder::Torus(16, 6), 29.0f}, {MeshBuilder::Torus(10, 4), 10.0f}},
        {{Around(MeshBuilder::Cone(16), 16), 76.0f},
         {Around(MeshBuilder::Cone(10), 10), 29.0f},
         {Around(MeshBuilder::Cone(6), 6), 10.0f}},
        {},
    }};
};

const Library& Lib() {
    static const Library lib;
    return lib;
}

}  // namespace

const MeshData* MeshLibrary::Find(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return &Lib().meshes[i];
    return nullptr;
}

const MeshData* MeshLibrary::Get(std::string_view name) {
    const MeshData* mesh = Find(name);
    if (!mesh) Log::Error("MeshLibrary: no built-in mesh named '" + std::string(name) + "'");
    return mesh;
}

std::span<const std::string_view> MeshLibrary::names() { return kNames; }

std::span<const MeshLibrary::Lod> MeshLibrary::Lods(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return Lib().lods[i];
    return {};
}

}  // namespace engine
