/*
 * Keeps a body's settings and passes changes on to the physics world. A settings setter stores its
 * value in the component first, then Refresh hands the component to the world if it has joined
 * one. For motion, record_ decides: with a record, velocities and forces go to the Bullet body and
 * moves are queued for the step; without one, velocities wait in fields, moves go straight to the
 * transform and forces are dropped with a warning.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;

void FreezeAxes::Describe(Fields& f) {
    f.Field("x", &FreezeAxes::x);
    f.Field("y", &FreezeAxes::y);
    f.Field("z", &FreezeAxes::z);
}

ENGINE_DEFINE_TYPE(Rigidbody)

void Rigidbody::Describe(Fields& f) {
    f.Field("mass", &Rigidbody::mass_);
    f.Field("isKinematic", &Rigidbody::isKinematic_);
    f.Field("useGravity", &Rigidbody::useGravity_);
    f.Field("drag", &Rigidbody::drag_);
    f.Field("angularDrag", &Rigidbody::angularDrag_);
    f.Field("freezePosition", &Rigidbody::freezePosition_);
    f.Field("freezeRotation", &Rigidbody::freezeRotation_);
}

Rigidbody::~Rigidbody() {
    // Normally OnDisable has left the world already; this covers a body freed while still in it.
    if (world_) world_->impl().RemoveBody(this, true);
}

void Rigidbody::OnEnable() {
    // Describe binds the field to mass_ directly, not through SetMass, so the value is checked
    // again here. The negated comparison also catches NaN, which fails every comparison.
    if (!(mass_ > 0.0f) || !std::isfinite(mass_)) Log::Warning("Rigidbody mass must be > 0; using 0.001", this);
    if (PhysicsWorld* world = PhysicsWorld::Find(this)) world->impl().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->impl().RemoveBody(this);
}

// Setters call this after storing, since the world reads the new values from the component.
// Outside a world nothing is lost: OnEnable passes the whole component to AddBody.
void Rigidbody::Refresh() {
    if (world_) world_->impl().BodyChanged(this);
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody mass must be > 0; the mass is unchanged", this);
        return;
    }
    if (mass_ == mass) return;
    mass_ = mass;
    Refresh();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    Refresh();
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    Refresh();
}

void Rigidbody::SetDrag(float drag) {
    if (drag_ == drag) return;
    drag_ = drag;
    Refresh();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (angularDrag_ == drag) return;
    angularDrag_ = drag;
    Refresh();
}

void Rigidbody::SetFreezePosition(const FreezeAxes& axes) {
    if (freezePosition_ == axes) return;
    freezePosition_ = axes;
    Refresh();
}

void Rigidbody::SetFreezeRotation(const FreezeAxes& axes) {
    if (freezeRotation_ == axes) return;
    freezeRotation_ = axes;
    Refresh();
}

// While a record exists the Bullet body holds the current value; velocity_ is not updated by
// SetVelocity then and may be stale.
glm::vec3 Rigidbody::velocity() const {
    return record_ ? ToGlm(record_->body->getLinearVelocity()) : velocity_;
}

glm::vec3 Rigidbody::angularVelocity() const {
    return record_ ? ToGlm(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!record_) {
        velocity_ = v;
        return;
    }
    if (record_->movedByCode) {
        Log::Warning("SetVelocity on a body moved by code (kinematic or fully frozen) has no effect", this);
        return;
    }
    btRigidBody& body = *record_->body;
    // The factor scales each world axis: with (1, 0, 1), a velocity of (3, 5, 2) becomes (3, 0,
    // 2). Bullet does not wake a body when its velocity is set, so activate must follow.
    body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
    body.activate(true);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!record_) {
        angularVelocity_ = w;
        return;
    }
    if (record_->movedByCode) {
        Log::Warning("SetAngularVelocity on a body moved by code (kinematic or fully frozen) has no effect", this);
        return;
    }
    btRigidBody& body = *record_->body;
    body.setAngularVelocity(ToBt(w) * body.getAngularFactor());
    body.activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!record_ || record_->movedByCode) {
        Log::Warning(record_ ? "AddForce on a body moved by code (kinematic or fully frozen) has no effect"
                             : "AddForce on a Rigidbody outside a physics world has no effect",
                     this);
        return;
    }
    btRigidBody& body = *record_->body;
    // Bullet keeps the inverse mass and multiplies forces and impulses by it. The mass-independent
    // modes multiply by m first to cancel that: at mass 2, an acceleration of 3 is applied as
    // force 6 and gives 3 again. An inverse mass of 0 yields m = 0 instead of a division by zero.
    const btScalar m = body.getInvMass() > 0 ? btScalar(1) / body.getInvMass() : btScalar(0);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(force) * m); break;
        case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force) * m); break;
    }
    body.activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!record_) {
        transform()->SetPosition(position);
        return;
    }
    // Only the target is recorded, so a second call before the step replaces the first. Position
    // and rotation have separate flags, so either can be moved alone.
    record_->hasMovePosition = true;
    record_->movePosition = position;
    world_->impl().QueueMove(*record_);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!record_) {
        transform()->SetRotation(rotation);
        return;
    }
    record_->hasMoveRotation = true;
    record_->moveRotation = rotation;
    world_->impl().QueueMove(*record_);
}

// Bodies outside a world or moved by code count as awake, whatever Bullet's activation state says.
bool Rigidbody::isSleeping() const { return record_ && !record_->movedByCode && !record_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (record_) record_->body->activate(true);
}

}  // namespace engine
