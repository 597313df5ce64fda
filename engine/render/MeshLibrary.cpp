#include "engine/render/MeshLibrary.h"

#include <array>
#include <string>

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

}  // namespace engine
