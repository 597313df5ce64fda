/*
 * Turns tween requests into filled records in the running engine's pool and returns handles to
 * them. The public functions read the start value from the target and pass it to a helper for that
 * kind of value; the helpers go through Make, which checks the target and duration before it takes
 * a record. A refused request logs an error and returns a handle that no record was allocated for.
 * Start values are read when the tween is made, so later changes to the target do not alter them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using detail::TweenKind;
using detail::TweenRecord;

namespace {

// The running engine's pool (tweens are made while an engine runs).
TweenManager& Pool() {
    // Looked up on each call instead of being stored, so the pool used is that of the engine
    // current at that moment.
    TweenManager* tweens = TweenManager::Current();
    ENGINE_ASSERT(tweens != nullptr, "tweens need a running Engine");
    return *tweens;
}

// Bounds the offsets a very long shake keeps; beyond this many the shakes just get slower.
constexpr int kMaxShakes = 4096;

// A live record on `target` with its duration checked, or nullptr (logged) without a target.
TweenRecord* Make(TweenHandle& handle, const char* what, GameObject* target, TweenKind kind, float duration) {
    if (!target) {
        Log::Error(std::string("Tween::") + what + ": no target; no tween made");
        return nullptr;
    }
    // Written as a negated comparison so that NaN fails it too; infinity is caught by the second
    // test. The tween is still made, with duration 0.
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        Log::Error(std::string("Tween::") + what + ": duration must be a finite number >= 0; using 0", target);
        duration = 0.0f;
    }
    // Comes after the target check, so a refused request takes no record from the pool. Callers
    // must test the returned pointer before filling in the rest.
    TweenRecord& r = Pool().Allocate(handle);
    r.kind = kind;
    r.target = target;
    r.duration = duration;
    return &r;
}

// Passes a null transform on as a null object, leaving the error message to Make. A non-null
// result also proves that the transform may be dereferenced.
GameObject* ObjectOf(Transform* t) { return t ? t->gameObject() : nullptr; }

TweenHandle MakeVector(const char* what, Transform* target, TweenKind kind, glm::vec3 from, glm::vec3 to,
                       float duration) {
    TweenHandle h;
    if (TweenRecord* r = Make(h, what, ObjectOf(target), kind, duration)) {
        r->from = from;
        r->to = to;
    }
    return h;
}

// Fast stores both ends as quaternions, in which 360 degrees about an axis is the same orientation
// as 0. The other mode keeps plain Euler angles, so an end of 360 stays 360 and a full turn is not
// lost.
TweenHandle MakeRotation(const char* what, Transform* target, bool local, glm::vec3 endEuler, float duration,
                         RotateMode mode) {
    TweenHandle h;
    const bool fast = mode == RotateMode::Fast;
    const TweenKind kind = fast ? (local ? TweenKind::LocalRotation : TweenKind::Rotation)
                                : (local ? TweenKind::LocalRotationEuler : TweenKind::RotationEuler);
    TweenRecord* r = Make(h, what, ObjectOf(target), kind, duration);
    if (!r) return h;
    if (fast) {
        // The target is read only after Make has succeeded, since it may be null before that.
        r->fromRotation = local ? target->localRotation() : target->rotation();
        r->toRotation = QuatFromEuler(endEuler);
    } else {
        r->from = local ? target->localEulerAngles() : target->eulerAngles();
        r->to = endEuler;
    }
    return h;
}

TweenHandle MakeAnchor(const char* what, RectTransform* target, TweenKind kind, float end, float duration) {
    TweenHandle h;
    if (TweenRecord* r = Make(h, what, ObjectOf(target), kind, duration)) {
        const glm::vec2 a = target->anchoredPosition();
        // Both anchor kinds keep their single number in x, AnchorY included; the kind tells which
        // axis is meant.
        r->from.x = kind == TweenKind::AnchorX ? a.x : a.y;
        r->to.x = end;
    }
    return h;
}

TweenHandle MakeFloat(GameObject* owner, Component* ownerComponent, const std::function<float()>& getter,
                      std::function<void(float)> setter, float end, float duration) {
    TweenHandle h;
    if (!owner) {
        Log::Error("Tween::Float: no owner; no tween made");
        return h;
    }
    if (!getter || !setter) {
        Log::Error("Tween::Float: getter and setter are both required; no tween made", owner);
        return h;
    }
    // The getter runs once, before a record is taken, so one that throws leaves no half-filled
    // record behind.
    const float start = getter();
    TweenRecord* r = Make(h, "Float", owner, TweenKind::Float, duration);
    // Set only for the overload that takes a component; a tween owned by a plain object leaves
    // this field as allocated.
    if (ownerComponent) r->ownerComponent = ownerComponent;
    r->setter = std::move(setter);
    r->from.x = start;
    r->to.x = end;
    return h;
}

// Each shake reverses the previous direction, then turns it by up to `randomness` degrees about a random
// axis at right angles to it.
void FillShakeOffsets(List<glm::vec3>& out, int count, glm::vec3 strength, float randomness, bool fadeOut) {
    RandomGenerator& rng = Random::Shared();
    glm::vec3 dir = rng.OnUnitSphere();
    // One more than the count, so the fade stops short of zero at the last offset: four shakes get
    // 0.8, 0.6, 0.4 and 0.2 of the strength.
    const float segments = static_cast<float>(count + 1);
    out.reserve(out.size() + static_cast<size_t>(std::max(count, 0)));
    for (int k = 1; k <= count; ++k) {
        if (k > 1) {
            dir = -dir;
            // The cross product vanishes when the random vector is parallel to dir. The up axis is
            // tried next, and if dir is itself vertical, x is at right angles to it. Without these
            // fallbacks the rotation would have no valid axis.
            glm::vec3 axis = SafeNormalize(glm::cross(dir, rng.OnUnitSphere()));
            if (axis == glm::vec3(0.0f)) axis = SafeNormalize(glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f)));
            if (axis == glm::vec3(0.0f)) axis = glm::vec3(1.0f, 0.0f, 0.0f);
            const float angle = rng.Range(-randomness, randomness) * kDeg2Rad;
            // Normalised again on each turn so that rounding does not slowly change the length
            // over thousands of shakes.
            dir = glm::normalize(glm::angleAxis(angle, axis) * dir);
        }
        const float fade = fadeOut ? (segments - static_cast<float>(k)) / segments : 1.0f;
        // The strength multiplies each axis separately, so a zero component keeps that axis still.
        out.push_back(strength * dir * fade);
    }
}

}  // namespace

TweenHandle Tween::Move(Transform* target, glm::vec3 end, float duration) {
    // The arguments are evaluated before Make checks the target, hence the null test here. The
    // zero vector is only a filler: with a null target no record is made to hold it.
    return MakeVector("Move", target, TweenKind::Position, target ? target->position() : glm::vec3(0.0f), end,
                      duration);
}

TweenHandle Tween::MoveLocal(Transform* target, glm::vec3 end, float duration) {
    return MakeVector("MoveLocal", target, TweenKind::LocalPosition,
                      target ? target->localPosition() : glm::vec3(0.0f), end, duration);
}

TweenHandle Tween::Rotate(Transform* target, glm::vec3 endEuler, float duration, RotateMode mode) {
    return MakeRotation("Rotate", target, false, endEuler, duration, mode);
}

TweenHandle Tween::RotateLocal(Transform* target, glm::vec3 endEuler, float duration, RotateMode mode) {
    return MakeRotation("RotateLocal", target, true, endEuler, duration, mode);
}

TweenHandle Tween::Scale(Transform* target, glm::vec3 end, float duration) {
    return MakeVector("Scale", target, TweenKind::Scale, target ? target->localScale() : glm::vec3(1.0f), end,
                      duration);
}

TweenHandle Tween::AnchorPosX(RectTransform* target, float end, float duration) {
    return MakeAnchor("AnchorPosX", target, TweenKind::AnchorX, end, duration);
}

TweenHandle Tween::AnchorPosY(RectTransform* target, float end, float duration) {
    return MakeAnchor("AnchorPosY", target, TweenKind::AnchorY, end, duration);
}

TweenHandle Tween::Float(GameObject* owner, const std::function<float()>& getter, std::function<void(float)> setter,
                         float end, float duration) {
    return MakeFloat(owner, nullptr, getter, std::move(setter), end, duration);
}

TweenHandle Tween::Float(Component* owner, const std::function<float()>& getter, std::function<void(float)> setter,
                         float end, float duration) {
    // Null is tested here because the owner's object is needed before MakeFloat can report the
    // missing owner.
    return MakeFloat(owner ? owner->gameObject() : nullptr, owner, getter, std::move(setter), end, duration);
}

TweenHandle Tween::ShakeScale(Transform* target, float duration, glm::vec3 strength, int vibrato, float randomness,
                              bool fadeOut) {
    TweenHandle h;
    TweenRecord* r = Make(h, "ShakeScale", ObjectOf(target), TweenKind::ShakeScale, duration);
    if (!r) return h;
    if (vibrato < 1) {
        Log::Warning("Tween::ShakeScale: vibrato " + std::to_string(vibrato) + " is below 1; using 1",
                     target->gameObject());
        vibrato = 1;
    }
    // NaN fails this range test as well and then becomes 0, because it does not compare greater
    // than 180.
    if (!(randomness >= 0.0f && randomness <= 180.0f)) {
        Log::Warning("Tween::ShakeScale: randomness must be within 0..180 degrees; clamping",
                     target->gameObject());
        randomness = randomness > 180.0f ? 180.0f : 0.0f;
    }
    r->from = target->localScale();
    r->ease = Ease::Linear;
    // vibrato counts shakes per second: 10 over 0.5 seconds gives 5. The duration comes from the
    // record, where Make has already replaced an invalid one. A duration of 0 still gets one shake
    // through the lower bound.
    const double shakes = std::round(static_cast<double>(vibrato) * r->duration);
    // Clamped while still a double, because converting a value too large for int would be
    // undefined.
    const int count = static_cast<int>(std::clamp(shakes, 1.0, static_cast<double>(kMaxShakes)));
    FillShakeOffsets(r->shakeOffsets, count, strength, randomness, fadeOut);
    return h;
}

int Tween::KillAll(GameObject* target, bool complete) {
    // Needs a running engine like the functions that make tweens, even when the target has none.
    return Pool().KillAll(target, complete);
}

}  // namespace engine
