#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject_->parent();
    return p ? p->transform() : nullptr;
}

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

void Transform::MarkDirty() {
    ++version_;
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    if (watcher_) watcher_->OnTransformMoved(*this, watchCookie_);
    for (const auto& c : gameObject_->children()) c->transform()->MarkDirty();
}

void Transform::SetWatcher(TransformWatcher* watcher, uint32_t cookie) {
    watcher_ = watcher;
    watchCookie_ = cookie;
    if (watcher) UpdateWorld();  // clean, so the next change is told
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const glm::mat4 local = TRS(localPosition_, localRotation_, localScale_);
    if (const Transform* p = parent()) {
        world_ = p->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    dirty_ = false;  // force propagation even if already dirty
    MarkDirty();
    OnLocalPositionSet();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuatFromEuler(d)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (const Transform* par = parent())
        SetLocalPosition(glm::vec3(par->worldToLocalMatrix() * glm::vec4(p, 1.0f)));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(const glm::quat& q) {
    if (const Transform* par = parent())
        SetLocalRotation(glm::inverse(par->rotation()) * q);
    else
        SetLocalRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuatFromEuler(d)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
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
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat r = QuatFromEuler(eulerDegrees);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    if (IsZero(dir)) return;
    SetRotation(LookRotation(dir, worldUp));
}

}  // namespace engine
