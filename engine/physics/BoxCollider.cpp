/*
 * Holds a box's size and hands it out as a ColliderShape; SetSize reports a change through
 * ShapeChanged and ignores an equal size.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Describe.h"

namespace engine {

ENGINE_DEFINE_TYPE(BoxCollider)

void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

}  // namespace engine
