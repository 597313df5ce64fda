#pragma once
// Collider: the shape of an object for the physics world. Box, sphere and capsule colliders derive from it.
//
// A collider belongs to the nearest enabled Rigidbody on its object or an ancestor (attachedRigidbody);
// without one it is static: it moves only when code moves its transform. A trigger collider has no
// physical response; it reports overlaps instead (OnTriggerEnter/Stay/Exit on the components of both
// objects) with any collider when at least one of the two objects has a rigid body.
// The object's scale applies to the shape: sizes and the centre are in the object's local units.
// The collider joins the PhysicsWorld registered with the Engine when it becomes active and enabled.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderRecord;
class Placement;
class TriggerPairs;
class WorldImpl;
}  // namespace detail

enum class CapsuleDirection { X, Y, Z };

// A collider's shape in its object's local units, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // box: full extents
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule: end to end, caps included
    CapsuleDirection direction = CapsuleDirection::Y;
};

class Collider : public Component {
    ENGINE_COMPONENT(Collider)
public:
    ~Collider() override;
    static void Describe(Fields& f);  // isTrigger, center; derived types call it first

    bool isTrigger() const { return isTrigger_; }
    // A trigger that stops being one becomes solid from the next physics step on.
    void SetIsTrigger(bool on);
    // Offset of the shape from the object's origin, in local units (scaled with the object).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c);

    // The rigid body this collider moves with: while it is in the world, the one it is attached to;
    // otherwise the nearest Rigidbody on its object or an ancestor. nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // True while the collider is part of a physics world.
    bool isInWorld() const { return record_ != nullptr; }

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // Derived types call this after a change of their shape's fields.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class detail::Placement;
    friend class detail::TriggerPairs;
    friend class detail::WorldImpl;

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};

    PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
