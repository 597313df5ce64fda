#include "engine/render/MeshLibrary.h"

#include <array>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 8> kNames = {"cube",  "sphere", "cylinder", "capsule",
                                                    "plane", "torus",  "cone",     "quad"};

struct Library {
    std::array<MeshData, kNames.size()> meshes{MeshBuilder::Cube(),  MeshBuilder::Sphere(), MeshBuilder::Cylinder(),
                                               MeshBuilder::Capsule(), MeshBuilder::Plane(),  MeshBuilder::Torus(),
                                               MeshBuilder::Cone(),    MeshBuilder::Quad()};
    // By kNames index. Thresholds are on the bounding sphere, which for the long shapes (cylinder,
    // capsule) is about twice their width: each step keeps the silhouette's facets under about a pixel
    // and a half deep.
    std::array<std::vector<MeshLibrary::Lod>, kNames.size()> lods{{
        {},
        {{MeshBuilder::Sphere(12, 8), 96.0f}, {MeshBuilder::Sphere(10, 6), 32.0f}},
        {{MeshBuilder::Cylinder(12), 160.0f}, {MeshBuilder::Cylinder(8), 56.0f}},
        {{MeshBuilder::Capsule(12, 4), 160.0f}, {MeshBuilder::Capsule(8, 2), 56.0f}},
        {},
        {{MeshBuilder::Torus(16, 8), 96.0f}, {MeshBuilder::Torus(12, 6), 32.0f}},
        {{MeshBuilder::Cone(12), 96.0f}, {MeshBuilder::Cone(8), 32.0f}},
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
