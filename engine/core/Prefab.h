#pragma once
// Prefab: a loaded template, an inert object tree outside every scene on which no hook runs.
// Copies are made with Instantiate. Resources caches templates; a Prefab handle keeps one loaded.
#include <memory>
#include <string>

#include "engine/core/ObjectContainer.h"

namespace engine {

class GameObject;

class PrefabAsset {
public:
    PrefabAsset(std::string path, std::unique_ptr<ObjectContainer> container)
        : path_(std::move(path)), container_(std::move(container)) {}
    const std::string& path() const { return path_; }
    GameObject* root() const;

private:
    std::string path_;
    std::unique_ptr<ObjectContainer> container_;
};

class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::shared_ptr<PrefabAsset> asset) : asset_(std::move(asset)) {}
    GameObject* root() const { return asset_ ? asset_->root() : nullptr; }
    const std::string& path() const;
    explicit operator bool() const { return asset_ != nullptr; }
    bool operator==(const Prefab& o) const { return asset_ == o.asset_; }
    const std::shared_ptr<PrefabAsset>& asset() const { return asset_; }

private:
    std::shared_ptr<PrefabAsset> asset_;
};

}  // namespace engine
