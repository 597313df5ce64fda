#pragma once
// Conversions between glm and Bullet values.
#include <LinearMath/btTransform.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
           a.getBasis()[2] == b.getBasis()[2];
}

// Equal within a small tolerance: rounding from recomputing a relative placement is not a move.
inline bool NearTransform(const btTransform& a, const btTransform& b, btScalar eps = btScalar(1e-6)) {
    for (int i = 0; i < 3; ++i)
        if (!(a.getBasis()[i] - b.getBasis()[i]).fuzzyZero() || btFabs(a.getOrigin()[i] - b.getOrigin()[i]) > eps)
            return false;
    return true;
}

}  // namespace engine::detail
