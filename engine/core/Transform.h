#pragma once
// Transform: local position, rotation and scale of an object, with world values derived from the parent
// chain and cached behind dirty flags (transforms are read far more often than written).
// Euler angles are degrees, applied z, then x, then y; read back in [0, 360).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

// Hears when a watched transform's world placement changes (the renderer's spatial index uses it to skip
// objects that stay still). Called from inside the change: record it, read the transform later.
class TransformWatcher {
public:
    virtual void OnTransformMoved(Transform& transform, uint32_t cookie) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform* parent() const;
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
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Marks this transform and its descendants' cached world values stale.
    void MarkDirty();
    virtual bool isRect() const { return false; }
    // Bumped on every change of this transform's world placement (renderers, physics compare it).
    uint32_t version() const { return version_; }
    // One watcher per transform, told when the world placement changes (the transform's own or an
    // ancestor's move). It is told once per change after the world matrix was last read, so it reads the
    // matrix when it handles the news. Setting one reads the matrix; null stops watching.
    void SetWatcher(TransformWatcher* watcher, uint32_t cookie = 0);
    TransformWatcher* watcher() const { return watcher_; }
    uint32_t watchCookie() const { return watchCookie_; }

protected:
    virtual void OnParentChanged() {}
    // Told after the local position was set from outside (a rectangle derives its anchored position from it).
    virtual void OnLocalPositionSet() {}
    void UpdateWorld() const;

    GameObject* gameObject_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    uint32_t version_ = 0;
    TransformWatcher* watcher_ = nullptr;
    uint32_t watchCookie_ = 0;

    friend class GameObject;
};

}  // namespace engine
