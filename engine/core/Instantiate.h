#pragma once
// Copies of templates and live objects. Every component of the copy is made fresh (run-time state at its
// defaults), its described fields are copied, and references that point inside the copied tree are
// redirected to the copies; references to anything outside are kept. The copy keeps the original's local
// placement under `parent`, or takes those values as world values at the root. Active copies get Awake
// and OnEnable inside the call.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class RemapContext;

GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& original, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// Copies the component's object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr);

namespace detail {
// Copies a tree without running any hook; `map` receives original -> copy for objects and components.
std::unique_ptr<GameObject> CopyTree(const GameObject* original, RemapContext& map);
Component* MatchingComponent(const Component* original, GameObject* copyRoot, const GameObject* originalRoot);
}  // namespace detail

template <class T>
T* Instantiate(const T* component, Transform* parent) {
    if (!component) return nullptr;
    const GameObject* src = component->gameObject();
    GameObject* copy = Instantiate(src, parent);
    return copy ? static_cast<T*>(detail::MatchingComponent(component, copy, src)) : nullptr;
}

}  // namespace engine
