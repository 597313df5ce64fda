/*
 * Defines the shared trigger recorder's component type.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/core/Describe.h"

namespace physics_test {
// Placed here, since several test files include the header.
ENGINE_DEFINE_TYPE(TriggerRecorder)
}
