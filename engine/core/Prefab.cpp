/*
 * Resolves a template to its container's first object, or null when there is none.
 */
#include "engine/core/Prefab.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* PrefabAsset::root() const {
    const auto& roots = container_->roots();
    return roots.empty() ? nullptr : roots.front().get();
}

const std::string& Prefab::path() const {
    // Static, so the returned reference stays valid.
    static const std::string none;
    return asset_ ? asset_->path() : none;
}

}  // namespace engine
