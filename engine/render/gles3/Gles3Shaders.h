#pragma once
// GLSL bodies shared by GL ES 3.0 and GL 3.3 core; the device puts the version line in front at run time.
namespace engine::gles3 {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kQuad3DVertex;
extern const char* const kQuad3DFragment;
extern const char* const kQuad2DVertex;
extern const char* const kQuad2DFragment;

}  // namespace engine::gles3
