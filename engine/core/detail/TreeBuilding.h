#pragma once
// TreeBuilding: the tree operations that scene files and copies need while they build objects, kept out
// of GameObject's public face.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::detail {

struct TreeBuilding {
    static void AttachChild(GameObject& parent, std::unique_ptr<GameObject> child) {
        parent.AttachChild(std::move(child));
    }
    static void ActivateSorted(const std::vector<GameObject*>& roots) { GameObject::ActivateSorted(roots); }
};

}  // namespace engine::detail
