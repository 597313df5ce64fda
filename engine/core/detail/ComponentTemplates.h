/*
 * Finds components by C++ type with dynamic_cast, so asking for a base class also finds derived
 * components, and the first match in list order wins. Searches down the tree go depth first, an
 * object's own components before its children's; searches up start at the object itself.
 * Component's versions forward to the owning object, so the caller itself can be the result.
 */
#pragma once
// Template members of GameObject and Component, kept below both class definitions.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

template <class T>
T* GameObject::AddComponent() {
    // The downcast is unchecked: it relies on T's TypeInfo, whose factory makes a T.
    return static_cast<T*>(AddComponent(TypeRegistry::Get<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    // Appends without clearing out, so several calls can collect into one list.
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // An inactive child hides its whole subtree, even objects below it whose own flag is active.
    for (const auto& child : children_)
        if (includeInactive || child->activeSelf())
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T, class Visit>
void GameObject::ForEachComponentInChildren(Visit&& visit, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
    // visit goes down as an lvalue, so one callable keeps its state across the tree.
    for (const auto& child : children_)
        if (includeInactive || child->activeSelf()) child->template ForEachComponentInChildren<T>(visit, includeInactive);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

template <class T>
void Component::Invoke(void (T::*method)(), float seconds) {
    static_assert(std::is_base_of_v<Component, T>, "Invoke calls a member of a component");
    // The converted pointer may only be called on an object that really is a T; the assert checks
    // the classes, not the object.
    InvokeMember(static_cast<void (Component::*)()>(method), seconds);
}

}  // namespace engine
