#pragma once
// Where a body and a collider are, in Bullet terms, from an object's transform (scale stays out of
// placements; it is in the shapes).
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {

inline btTransform BodyPose(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

// The collider's centre, scaled with the object, and the object's rotation.
inline btTransform ColliderPose(const Transform* t, const glm::vec3& center) {
    const glm::quat rot = t->rotation();
    return btTransform(ToBt(rot), ToBt(t->position() + rot * (center * t->lossyScale())));
}

}  // namespace engine::detail
