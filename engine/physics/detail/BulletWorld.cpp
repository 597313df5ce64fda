#include "engine/physics/detail/BulletWorld.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/SteadySolver.h"

namespace engine::detail {

BulletWorld::BulletWorld(const glm::vec3& gravity, const PhysicsBudget& budget)
    : gravity_(gravity), triggers_(budget) {
    UseBulletMemoryPools();  // before anything of Bullet's is made
    // Bullet's default pools of 4,096 contact manifolds and collision algorithms are written through when
    // made, a tenth of a headless start in page faults; a busy scene uses far fewer (past a pool's end Bullet
    // takes memory from the heap).
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<SteadySolver>(budget);
    world_ = std::make_unique<SteadyDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(),
                                                   budget);
    world_->setGravity(ToBt(gravity_));
    // Static colliders and triggers sleep and are moved by hand, so a step's cost follows moving bodies.
    world_->setForceUpdateAllAabbs(false);
    statics_ = std::make_unique<StaticSet>(*broadphase_, *dispatcher_);
    ReserveBudget(candidates_, budget.candidates);
}

BulletWorld::~BulletWorld() {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void BulletWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
}

const std::vector<const btCollisionObject*>& BulletWorld::Collect(const btVector3& min, const btVector3& max,
                                                                  Among among) {
    struct Collector : btDbvt::ICollide {
        std::vector<const btCollisionObject*>* out = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
    };
    Collector collector;
    collector.out = &candidates_;
    candidates_.clear();
    const btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
    if (among != Among::Triggers)
        for (btDbvt& set : broadphase_->m_sets) set.collideTVNoStackAlloc(set.m_root, volume, queryStack_, collector);
    if (among != Among::Solids) triggers_.Collect(min, max, candidates_);
    return candidates_;
}

void BulletWorld::WakeBodiesNear(const btVector3& min, const btVector3& max) {
    for (const btCollisionObject* o : Collect(min, max, Among::Solids))  // bodies are in Bullet's trees
        if (o->getUserIndex() == kBodyTag) const_cast<btCollisionObject*>(o)->activate(true);
    candidates_.clear();
}

void BulletWorld::CheckBudgets(const PhysicsBudget& budget) const { CheckBudget(candidates_, budget.candidates); }

}  // namespace engine::detail
