/*
 * Keeps a sphere's radius, hands it out unscaled in a shape description, and reports a shape
 * change only when the newly set value differs.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Describe.h"

namespace engine {

ENGINE_DEFINE_TYPE(SphereCollider)

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace engine
