#pragma once
// Transform: local position, rotation and scale of an object, with world values derived from the parent
// chain and cached behind dirty flags (transforms are read far more often than written). World position,
// world rotation, the world matrix and its inverse are cached apart: moving an object does not rebuild its
// matrix until something draws it, and reading an unmoved object's values costs a load.
// Euler angles are degrees, applied z, then x, then y; read back in [0, 360).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/base/List.h"
#include "engine/base/PooledNew.h"

namespace engine {

class GameObject;
class Transform;

// Hears when a watched transform's world placement changes (the renderer's spatial index and the physics
// world use it to skip objects that stay still). Called from inside the change: record it, read the
// transform later.
class TransformWatcher {
public:
    virtual void OnTransformMoved(Transform& transform, uint32_t cookie) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
protected:
    // Which cached world values are stale.
    enum : uint8_t { kPosition = 1, kRotation = 2, kMatrix = 4, kInverse = 8, kAll = 15 };

public:
    explicit Transform(GameObject* owner) : Transform(owner, false) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ENGINE_POOLED_NEW  // one per scene object

    GameObject* gameObject() const { return gameObject_; }
    Transform* parent() const { return parent_; }
    Transform* GetChild(int index) const;
    int childCount() const;
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    void SetParent(Transform* parent, bool keepWorld = true);
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat q);
    void SetLocalScale(glm::vec3 s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const { return (stale_ & kPosition) ? FreshPosition() : worldPosition_; }
    glm::quat rotation() const { return (stale_ & kRotation) ? FreshRotation() : worldRotation_; }
    glm::vec3 lossyScale() const;
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(glm::vec3 p, glm::quat q);

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    const glm::mat4& localToWorldMatrix() const { return (stale_ & kMatrix) ? FreshMatrix() : world_; }
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    // Inline forwarders: the components travel as separate floats, each in its own register (a vec3
    // argument arrives packed and is taken apart through memory, a stall on every per-frame move).
    // Kept: BM_Mover1000 reads 9.4 us a frame with them, 13.0 us with a vec3 taken straight.
    void Translate(glm::vec3 delta, bool worldSpace = false) { TranslateBy(delta.x, delta.y, delta.z, worldSpace); }
    void Rotate(glm::vec3 eulerDegrees, bool worldSpace = false) {
        RotateBy(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z, worldSpace);
    }
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Marks this transform and its descendants' cached world values stale.
    void MarkDirty();
    virtual bool isRect() const { return false; }
    // Bumped on every change of this transform's world placement (renderers, physics compare it).
    uint32_t version() const { return version_; }
    // Watchers, each with the cookie it is told, hear when the world placement changes (the transform's
    // own change, every time; an ancestor's move, once until this transform's world values are read
    // again), so a watcher reads the transform when it handles the news. Adding one reads the world values.
    void AddWatcher(TransformWatcher* watcher, uint32_t cookie = 0);
    // Ends the watch added with this watcher and cookie; nothing when there is none.
    void RemoveWatcher(TransformWatcher* watcher, uint32_t cookie = 0);
    // The cookie of this watcher's first watch here; false when it watches this transform not at all.
    bool FindWatcher(const TransformWatcher* watcher, uint32_t& cookie) const;

protected:
    Transform(GameObject* owner, bool rect) : gameObject_(owner), rect_(rect) {}
    virtual void OnParentChanged() {}
    // Told after the local position was set from outside (a rectangle derives its anchored position from it).
    virtual void OnLocalPositionSet() {}

    // A change of this transform's own values: `stale` caches go stale here, `below` in descendants.
    void Changed(uint8_t stale, uint8_t below);
    void TranslateBy(float x, float y, float z, bool worldSpace);
    void RotateBy(float x, float y, float z, bool worldSpace);
    void Invalidate(uint8_t stale);
    void InvalidateChildren(uint8_t stale);
    void TellWatchers();
    const glm::mat4& InverseWorld() const;
    // Sets a local value; `unplaced` says the parent is not placed (PlacedParent() is null).
    void ApplyLocalPosition(glm::vec3 p, bool unplaced);
    void ApplyLocalRotation(glm::quat q, bool unplaced);
    glm::vec3 FreshPosition() const;
    glm::quat FreshRotation() const;
    const glm::mat4& FreshMatrix() const;
    // The parent when its world placement is not the identity; null for a root or a child of an
    // unplaced container (the common case), whose world values are its local ones.
    const Transform* PlacedParent() const;

    GameObject* gameObject_;
    // The hierarchy as a move needs it, kept by GameObject as children come and go, so that moving an
    // object (and marking what is below it stale) reads transforms and not their objects.
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    // What a move reads and writes sits together, ahead of the matrices (which only drawing reads).
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint8_t stale_ = kAll;
    mutable bool worldIdentity_ = false;  // with the matrix: world placement is exactly the identity
    const bool rect_;                     // a RectTransform: told when its local position is set
    uint32_t version_ = 0;
    struct Watch {
        TransformWatcher* watcher = nullptr;
        uint32_t cookie = 0;
    };
    List<Watch> watchers_;
    Transform* firstChild_ = nullptr;   // the children in their sibling order
    Transform* nextSibling_ = nullptr;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverseWorld_{1.0f};

    friend class GameObject;
};

}  // namespace engine
