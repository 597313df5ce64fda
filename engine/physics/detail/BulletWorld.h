#pragma once
// Bullet's dynamics world and the two trees kept beside it: static solids in the broadphase's fixed tree
// (StaticSet) and triggers in a tree of their own (TriggerSet). Box queries look through all of them.
// Bullet's blocks come from the engine's free lists (UseBulletMemoryPools), set before anything of
// Bullet's is made.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Budget.h"
#include "engine/physics/detail/StaticSet.h"
#include "engine/physics/detail/SteadyDynamicsWorld.h"
#include "engine/physics/detail/TriggerSet.h"

namespace engine::detail {

class BulletWorld {
public:
    BulletWorld(const glm::vec3& gravity, const PhysicsBudget& budget);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    SteadyDynamicsWorld& dynamics() { return *world_; }
    StaticSet& statics() { return *statics_; }
    TriggerSet& triggers() { return triggers_; }

    glm::vec3 gravity() const { return gravity_; }
    // The world's gravity, which Bullet gives the bodies it adds; bodies already in it are set apart.
    void SetGravity(const glm::vec3& g);

    // Every collision object whose bounds touch the box, from Bullet's trees (bodies and static solids),
    // the trigger tree, or both. The list is the next query's too.
    enum class Among { Solids, Triggers, All };
    const std::vector<const btCollisionObject*>& Collect(const btVector3& min, const btVector3& max, Among among);
    // Wakes every body whose bounds touch the box: what rested on a static solid that moved or left.
    void WakeBodiesNear(const btVector3& min, const btVector3& max);

    void CheckBudgets(const PhysicsBudget& budget) const;

private:
    glm::vec3 gravity_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SteadyDynamicsWorld> world_;
    std::unique_ptr<StaticSet> statics_;
    TriggerSet triggers_;
    std::vector<const btCollisionObject*> candidates_;
    btNodeStack queryStack_;
};

}  // namespace engine::detail
