/*
 * Ties a collider's life to the physics world: enabling adds it, disabling or destroying removes
 * it, and changed fields are reported in between. Outside a world, world_ is null and the setters
 * only store their values.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Describe.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

ENGINE_DEFINE_TYPE(Collider)

void Collider::Describe(Fields& f) {
    f.Field("isTrigger", &Collider::isTrigger_);
    f.Field("center", &Collider::center_);
}

Collider::~Collider() {
    // Normally OnDisable has left the world already; this covers a collider freed while still in it.
    if (world_) world_->impl().RemoveCollider(this, true);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
    if (center_ == c) return;
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->impl().ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The record decides while there is one: without a body the collider counts as static, and the
    // parents are not searched.
    if (record_) return record_->body ? record_->body->rigidbody : nullptr;
    return gameObject() ? GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
    // When there is no world, Find logs the error and the collider stays out.
    if (PhysicsWorld* world = PhysicsWorld::Find(this)) world->impl().AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->impl().RemoveCollider(this);
}

}  // namespace engine
