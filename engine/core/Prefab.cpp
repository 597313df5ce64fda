#include "engine/core/Prefab.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* PrefabAsset::Root() const {
    const auto& roots = container_->Roots();
    return roots.empty() ? nullptr : roots.front().get();
}

const std::string& Prefab::Path() const {
    static const std::string none;
    return asset_ ? asset_->Path() : none;
}

}  // namespace engine
