/*
 * Owns root objects and keeps each one's container pointer in step with the list: adding sets it,
 * removing clears it. Activation is a separate step that flips the live flag and then passes the
 * roots on together.
 */
#include "engine/core/ObjectContainer.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

ObjectContainer::ObjectContainer(bool live, std::string name) : live_(live), name_(std::move(name)) {}

// Destroys the roots while the other members still exist, since the roots hold a pointer to this
// container.
ObjectContainer::~ObjectContainer() { roots_.clear(); }

GameObject* ObjectContainer::AddRoot(std::unique_ptr<GameObject> root, int index) {
    GameObject* raw = root.get();
    raw->SetContainer(this);
    // A negative or too large index appends: with 3 roots, 5 acts like 3.
    if (index < 0 || index > static_cast<int>(roots_.size()))
        roots_.push_back(std::move(root));
    else
        roots_.insert(roots_.begin() + index, std::move(root));
    return raw;
}

// Ownership passes to the caller; an object that is not a root here gives null.
std::unique_ptr<GameObject> ObjectContainer::RemoveRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& p) { return p.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    owned->SetContainer(nullptr);
    return owned;
}

int ObjectContainer::IndexOf(const GameObject* root) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == root) return static_cast<int>(i);
    return -1;
}

void ObjectContainer::MoveRoot(GameObject* root, int index) {
    const int cur = IndexOf(root);
    if (cur < 0) return;
    // `index` is the final position: moving A to 2 in [A, B, C] leaves [B, C] after the erase,
    // then [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(roots_.size()) - 1);
    auto owned = std::move(roots_[static_cast<size_t>(cur)]);
    roots_.erase(roots_.begin() + cur);
    roots_.insert(roots_.begin() + index, std::move(owned));
}

void ObjectContainer::MakeLiveAndActivate() {
    live_ = true;
    // A separate list, because hooks run during activation may add or remove roots.
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (auto& r : roots_) roots.push_back(r.get());
    GameObject::ActivateSorted(roots);
}

}  // namespace engine
