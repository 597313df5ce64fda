/*
 * Holds a capsule's radius, height and axis and copies them into a ColliderShape on request. Each
 * setter ignores an equal value, and otherwise stores the new one before it calls ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Describe.h"

namespace engine {

ENGINE_ENUM(CapsuleDirection, X, Y, Z)
ENGINE_DEFINE_TYPE(CapsuleCollider)

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", &CapsuleCollider::radius_);
    f.Field("height", &CapsuleCollider::height_);
    f.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    // Stored without a check against the radius, so shape() can pass on a height below twice the
    // radius.
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
