#pragma once
// Continuous detection for bodies of several solid parts. Bullet's skips compound shapes; this does what
// it does for a single shape: sweep a sphere inside each part along the step's motion and stop the body
// where the first one meets a solid.
namespace engine::detail {

class SteadyDynamicsWorld;
struct BodyRecord;

// Before the step: each compound body in the world keeps its placement, where its sweeps start.
void KeepCompoundStarts(SteadyDynamicsWorld& world);

// After the step: a compound that moved further than its continuous detection threshold is stopped at the
// first solid its parts' spheres meet.
void ClampCompoundMotion(SteadyDynamicsWorld& world, BodyRecord& b);

}  // namespace engine::detail
