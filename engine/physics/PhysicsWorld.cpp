/*
 * Ties the simulation to the engine: construction registers the world as an engine system, physics
 * components look it up through Find, and FixedStep, gravity and the counts are forwarded to the
 * WorldImpl behind impl_, which does the work.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<detail::WorldImpl>(engine, *this)) {
    // Registering comes last, when impl_ already exists, because a registered world can be found
    // and stepped.
    engine_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    // By now another engine, or none, may be the current one; engine_ is then left untouched.
    if (Engine::TryGet() == &engine_) engine_.RemoveSystem(this);
}

PhysicsWorld* PhysicsWorld::Find(const Component* forWhom) {
    Engine* engine = Engine::TryGet();
    PhysicsWorld* world = engine ? engine->FindSystem<PhysicsWorld>() : nullptr;
    if (!world)
        Log::Error(std::string(forWhom ? forWhom->typeName() : std::string("Physics component")) +
                       " found no PhysicsWorld registered with the engine; it stays out of the simulation",
                   forWhom);
    return world;
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(const glm::vec3& g) { impl_->SetGravity(g); }
void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodyCount()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliderCount()); }
int PhysicsWorld::triggerPairCount() const { return static_cast<int>(impl_->triggerPairCount()); }

}  // namespace engine
