#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/math/detail/EulerToQuat.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject_->GetChild(index);
    return c ? c->transform() : nullptr;
}

int Transform::childCount() const { return gameObject_->childCount(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = gameObject_->FindChild(path);
    return o ? o->transform() : nullptr;
}

Transform* Transform::root() const { return gameObject_->root()->transform(); }

void Transform::SetParent(Transform* p, bool keepWorld) {
    gameObject_->SetParent(p ? p->gameObject() : nullptr, keepWorld);
}

int Transform::siblingIndex() const { return gameObject_->siblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject_->SetSiblingIndex(index); }

void Transform::SetAsLastSibling() {
    GameObject* p = gameObject_->parent();
    SetSiblingIndex(p ? p->childCount() - 1 : 1 << 30);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    return ancestor && gameObject_->IsChildOf(ancestor->gameObject());
}

void Transform::MarkDirty() { Changed(kAll, kAll); }

void Transform::TellWatchers() {
    for (const Watch& w : watchers_) w.watcher->OnTransformMoved(*this, w.cookie);
}

// Inline: a move of an object that nobody watches and that has no children is a few stores.
inline void Transform::Changed(uint8_t stale, uint8_t below) {
    ++version_;
    stale_ |= stale;
    if (!watchers_.empty()) TellWatchers();
    if (firstChild_) InvalidateChildren(below);
}

void Transform::InvalidateChildren(uint8_t stale) {
    for (Transform* c = firstChild_; c; c = c->nextSibling_) c->Invalidate(stale);
}

void Transform::Invalidate(uint8_t stale) {
    ++version_;
    // Stale already: nothing read these values since they went stale, so nothing below read its own.
    if ((stale & ~stale_) == 0) return;
    stale_ |= stale;
    TellWatchers();
    InvalidateChildren(stale);
}

void Transform::AddWatcher(TransformWatcher* watcher, uint32_t cookie) {
    if (!watcher) return;
    watchers_.push_back({watcher, cookie});
    // Fresh, so the next change is told.
    localToWorldMatrix();
    position();
    rotation();
}

void Transform::RemoveWatcher(TransformWatcher* watcher, uint32_t cookie) {
    for (auto it = watchers_.begin(); it != watchers_.end(); ++it)
        if (it->watcher == watcher && it->cookie == cookie) {
            watchers_.erase(it);
            return;
        }
}

bool Transform::FindWatcher(const TransformWatcher* watcher, uint32_t& cookie) const {
    for (const Watch& w : watchers_)
        if (w.watcher == watcher) {
            cookie = w.cookie;
            return true;
        }
    return false;
}

namespace {
// A quaternion of length 1. Products of unit quaternions stay within a few ulps of it, where one Newton
// step of 1/sqrt is exact to float precision; anything else is normalised the long way.
inline glm::quat UnitQuat(glm::quat q) {
    const float d = glm::dot(q, q);
    if (d > 0.999f && d < 1.001f) return q * (1.5f - 0.5f * d);
    return glm::normalize(q);
}

// Objects turned at one rate in a frame (a shared speed times the frame's delta) ask for the same turn
// one after another: the last turn's quaternion is kept, so such calls skip its sines and cosines.
// Kept: without the inline forwarders BM_Mover1000 read 13.0 us a frame with it and 27.8 us without.
struct LastTurn {
    glm::vec3 degrees{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
};
thread_local LastTurn gLastTurn;

[[gnu::always_inline]] inline glm::quat Turn(float x, float y, float z) {
    LastTurn& last = gLastTurn;
    if (x != last.degrees.x || y != last.degrees.y || z != last.degrees.z) {
        last.degrees = {x, y, z};
        last.turn = detail::EulerToQuat(last.degrees);
    }
    return last.turn;
}
}  // namespace

[[gnu::always_inline]] inline void Transform::ApplyLocalPosition(glm::vec3 p, bool unplaced) {
    localPosition_ = p;
    if (unplaced) {  // world is local: keep it fresh rather than derive it on the next read
        worldPosition_ = p;
        stale_ &= static_cast<uint8_t>(~kPosition);
    }
    // Below, world position and matrix follow; world rotation only when this one turns.
    Changed(unplaced ? kMatrix | kInverse : kPosition | kMatrix | kInverse, kPosition | kMatrix | kInverse);
    if (rect_) OnLocalPositionSet();
}

[[gnu::always_inline]] inline void Transform::ApplyLocalRotation(glm::quat q, bool unplaced) {
    localRotation_ = UnitQuat(q);
    if (unplaced) {
        worldRotation_ = localRotation_;
        stale_ &= static_cast<uint8_t>(~kRotation);
    }
    Changed(unplaced ? kMatrix | kInverse : kRotation | kMatrix | kInverse, kAll);
}

void Transform::SetLocalPosition(glm::vec3 p) { ApplyLocalPosition(p, PlacedParent() == nullptr); }
void Transform::SetLocalRotation(glm::quat q) { ApplyLocalRotation(q, PlacedParent() == nullptr); }

void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    Changed(kMatrix | kInverse, kPosition | kMatrix | kInverse);
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuatFromEuler(d)); }

const glm::mat4& Transform::FreshMatrix() const {
    const glm::mat4 local = TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    world_ = p ? p->localToWorldMatrix() * local : local;
    stale_ &= static_cast<uint8_t>(~kMatrix);
    // The rotation too: a matrix can read as the identity while the rotation is a half turn (mirrored scale).
    worldIdentity_ = world_ == glm::mat4(1.0f) && rotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return world_;
}

const Transform* Transform::PlacedParent() const {
    const Transform* p = parent();
    if (!p) return nullptr;
    p->localToWorldMatrix();
    return p->worldIdentity_ ? nullptr : p;
}

const glm::mat4& Transform::InverseWorld() const {
    if (stale_ & kInverse) {
        inverseWorld_ = glm::inverse(localToWorldMatrix());
        stale_ &= static_cast<uint8_t>(~kInverse);
    }
    return inverseWorld_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return InverseWorld(); }

glm::vec3 Transform::FreshPosition() const {
    const Transform* p = PlacedParent();
    worldPosition_ = p ? glm::vec3(p->world_ * glm::vec4(localPosition_, 1.0f)) : localPosition_;
    stale_ &= static_cast<uint8_t>(~kPosition);
    return worldPosition_;
}

glm::quat Transform::FreshRotation() const {
    const Transform* p = PlacedParent();
    worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
    stale_ &= static_cast<uint8_t>(~kRotation);
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(glm::vec3 p) {
    if (const Transform* par = PlacedParent())
        ApplyLocalPosition(glm::vec3(par->InverseWorld() * glm::vec4(p, 1.0f)), false);
    else
        ApplyLocalPosition(p, true);
}

void Transform::SetRotation(glm::quat q) {
    if (const Transform* par = PlacedParent())
        ApplyLocalRotation(glm::conjugate(par->rotation()) * q, false);  // unit: the inverse is the conjugate
    else
        ApplyLocalRotation(q, true);
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuatFromEuler(d)); }

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const { return Forward(rotation()); }
glm::vec3 Transform::up() const { return Up(rotation()); }
glm::vec3 Transform::right() const { return Right(rotation()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(InverseWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::conjugate(rotation()) * d; }

void Transform::TranslateBy(float x, float y, float z, bool worldSpace) {
    const glm::vec3 delta(x, y, z);
    if (PlacedParent() == nullptr) {  // world is local
        ApplyLocalPosition(localPosition_ + (worldSpace ? delta : localRotation_ * delta), true);
        return;
    }
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::RotateBy(float x, float y, float z, bool worldSpace) {
    const glm::quat r = Turn(x, y, z);
    const bool unplaced = PlacedParent() == nullptr;
    if (!worldSpace)
        ApplyLocalRotation(localRotation_ * r, unplaced);
    else if (unplaced)
        ApplyLocalRotation(r * localRotation_, true);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    if (IsZero(dir)) return;
    SetRotation(LookRotation(dir, worldUp));
}

}  // namespace engine
