#pragma once
// Rigidbody: puts its object under the physics world's control. Colliders on the object and on its
// descendants (up to the next Rigidbody) form its shape.
//
// A dynamic body falls and is pushed; after each physics step its position and rotation are written to
// the object's transform. A kinematic body, or one with every axis frozen, is moved only by code (its
// transform, or MovePosition/MoveRotation) and pushes dynamic bodies out of its way. Fast dynamic bodies
// use continuous detection, so they do not pass through thin colliders.
// Frozen axes are world axes. Flags may change at any time; they take effect at once.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
class Placement;
class WorldImpl;
}  // namespace detail

// Per-axis freeze flags, stored as {"x": true, "y": false, "z": true}.
struct FreezeAxes {
    bool x = false;
    bool y = false;
    bool z = false;
    static void Describe(Fields& f);
    static FreezeAxes All() { return {true, true, true}; }
    bool allFrozen() const { return x && y && z; }
    bool operator==(const FreezeAxes&) const = default;
};

enum class ForceMode {
    Force,           // mass * distance / s^2, over the next step
    Acceleration,    // distance / s^2, over the next step, whatever the mass
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;
    static void Describe(Fields& f);

    float mass() const { return mass_; }
    void SetMass(float mass);  // must be > 0
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    float drag() const { return drag_; }  // linear damping, 0..1 per second
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    const FreezeAxes& freezePosition() const { return freezePosition_; }
    void SetFreezePosition(const FreezeAxes& axes);
    const FreezeAxes& freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(const FreezeAxes& axes);
    // Kinematic, or every axis frozen: code moves it, the simulation never does.
    bool isMovedByCode() const { return isKinematic_ || (freezePosition_.allFrozen() && freezeRotation_.allFrozen()); }

    // World-space velocity in units per second. A body moved by code reports the velocity it had over the
    // last step and ignores sets (with a warning). Frozen axes stay at zero.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // Moves the body to a world position (rotation) in the next physics step. A body moved by code sweeps
    // there and pushes what is in its way; a dynamic body is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    bool isSleeping() const;
    void WakeUp();
    // True while the body is part of a physics world.
    bool isInWorld() const { return record_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class detail::Placement;
    friend class detail::WorldImpl;
    void Refresh();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    FreezeAxes freezePosition_;
    FreezeAxes freezeRotation_;

    // Velocities kept while the body is outside a world, given to it when it joins.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
