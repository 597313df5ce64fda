#pragma once
// Registers the physics module's component types (Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider) so scene and template files can name them. Call once at start-up.
namespace engine {
void RegisterPhysicsTypes();
}
