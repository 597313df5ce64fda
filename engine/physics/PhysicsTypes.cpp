/*
 * Asks TypeRegistry for each physics component type, the Collider base included; the results are
 * ignored because the calls are made for the registration alone.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Get<Rigidbody>();
    TypeRegistry::Get<Collider>();
    TypeRegistry::Get<BoxCollider>();
    TypeRegistry::Get<SphereCollider>();
    TypeRegistry::Get<CapsuleCollider>();
}

}  // namespace engine
