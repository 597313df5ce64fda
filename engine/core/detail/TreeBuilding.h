#pragma once
// TreeBuilding: the tree operations that scene files and copies need while they build objects, kept out
// of GameObject's public face.
#include <cstddef>
#include <memory>
#include <span>

#include "engine/core/GameObject.h"

namespace engine::detail {

struct TreeBuilding {
    static void AttachChild(GameObject& parent, std::unique_ptr<GameObject> child) {
        parent.AttachChild(std::move(child));
    }
    // A copy's name: shared with its original, never allocated again.
    static void ShareName(GameObject& copy, const GameObject& original) {
        copy.name_ = original.name_;
        copy.longName_ = original.longName_;
    }
    // Room for a copy's lists, sized as its original's.
    static void ReserveLists(GameObject& object, size_t components, size_t children) {
        object.components_.reserve(components);
        object.children_.reserve(children);
    }
    static void ActivateSorted(std::span<GameObject* const> roots) { GameObject::ActivateSorted(roots); }
};

}  // namespace engine::detail
