#pragma once
// Which bodies a fast body's continuous-detection sweep looks at. Bullet asks the pair cache's filter
// about every candidate the broadphase finds for a sweep, before the costly time-of-impact search; this
// filter answers as Bullet's own group and mask test does, and while a sweep pass runs also turns away
//  - a pair of two moving bodies: Bullet sweeps against each body as if it stood where it is at the
//    step's start, so two bodies flying side by side stopped each other's motion short for nothing;
//    the ordinary contacts keep them apart;
//  - a box the swept sphere cannot reach: its path misses the box grown by the sphere's radius in the
//    box's own frame (the broadphase only tests the grown world bounds; a box sliding flat on the
//    ground is within those but never reaches the ground itself).
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <LinearMath/btScalar.h>

class btCollisionObject;

namespace engine::detail {

class SweepFilter : public btOverlapFilterCallback {
public:
    // Between the two, candidates are judged for a sweep over `dt` along each body's velocity (what
    // Bullet's passes sweep: from where the body stands to where its velocity takes it in the step).
    void BeginSweeps(btScalar dt) {
        dt_ = dt;
        sweeping_ = true;
    }
    void EndSweeps() { sweeping_ = false; }

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

    // True when a sphere of `radius` moved by `body`'s velocity over `dt` may touch `box` (a box shape).
    static bool SphereMayReachBox(const btCollisionObject& body, btScalar radius, btScalar dt,
                                  const btCollisionObject& box);

private:
    btScalar dt_ = 0;
    bool sweeping_ = false;
};

}  // namespace engine::detail
