#pragma once
// The built-in meshes by name: cube, sphere, cylinder, capsule, plane, torus, cone, quad
// (sizes in MeshBuilder.h). Built once, on first use; the returned data lives for the whole run.
// The round ones come with coarser stand-ins for when they are small on screen (Lods).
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

    // A coarser version of a built-in mesh, drawn in its place while the mesh's bounding sphere spans
    // fewer than belowPixels pixels of the frame's height.
    struct Lod {
        MeshData mesh;
        float belowPixels;
    };
    // Finest first; empty for the flat meshes (cube, plane, quad) and unknown names.
    static std::span<const Lod> Lods(std::string_view name);
};

}  // namespace engine
