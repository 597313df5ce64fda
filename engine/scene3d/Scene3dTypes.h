#pragma once
// The 3D scene module: meshes and materials, camera and light, animator and procedural rig,
// particles, trails and position constraints.
namespace engine {

// Registers the module's component and asset types so scene and template files can name them.
void RegisterScene3dTypes();

}  // namespace engine
