#pragma once
// The built-in meshes by name: cube, sphere, cylinder, capsule, plane, torus, cone, quad
// (sizes in MeshBuilder.h). Built once, on first use; the returned data lives for the whole run.
#include <span>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

class MeshLibrary {
public:
    // Null, with an error log, for a name that is not built in. Names are lower case.
    static const MeshData* Get(std::string_view name);
    // The same without the log, for callers that only ask.
    static const MeshData* Find(std::string_view name);
    static std::span<const std::string_view> names();
};

}  // namespace engine
