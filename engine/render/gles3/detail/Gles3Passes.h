#pragma once
// What the GL device and its warm-up share: the passes of a frame with their depth, cull, blend and offset
// switches, and the vertex layouts of quads and meshes.
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

namespace engine::gles3 {

inline void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Mip levels of a font's distance-field texture.
inline constexpr int kFontMaxMipLevel = 3;

// The passes of a frame, in the order the device draws them.
enum class Pass : uint8_t { OpaqueMesh, TransparentMesh, Sky, Shadow, Effect, Overlay };

// The frame and the warm-up both set a pass's switches here: a software rasteriser builds its code per
// combination, so the two must ask for the same ones.
void SetPassState(Pass pass);

// Vertex layouts of the bound vertex array, read from `buffer`, with `indices` as its element buffer.
void LayQuad3D(GLuint buffer, GLuint indices);
void LayQuad2D(GLuint buffer, GLuint indices);
// Mesh vertices (position, normal, uv) from the bound array buffer; the instance attributes' pointers
// are set per batch (PointMeshInstances, at `base` bytes into the bound instance buffer).
void LayMeshVertices();
void PointMeshInstances(size_t base);

}  // namespace engine::gles3
