#pragma once
// Resources: templates and data assets under the assets root, by resource path without extension
// ("Prefabs/Props/Crate1" reads assets/Prefabs/Props/Crate1.json). Loaded files are cached; UnloadUnused
// drops the cached ones nothing refers to any more. Paths never leave the assets root: an absolute path
// or one with ".." is refused with an error.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {

class Asset;
struct TypeInfo;

class Resources {
public:
    explicit Resources(std::filesystem::path root);

    // Static facade over the current engine's resources.
    static Prefab Load(std::string_view path);
    static std::vector<Prefab> LoadAll(std::string_view folder);
    template <class T>
    static std::shared_ptr<T> LoadAsset(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadAssetOfType(path, nullptr));
    }
    static std::shared_ptr<Asset> LoadAssetOfType(std::string_view path, const TypeInfo* expected);
    static int UnloadUnusedAssets();  // returns how many cached files were dropped

    const std::filesystem::path& root() const { return root_; }
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    // The file for a resource path, or nothing (with an error log) if the path is refused.
    std::optional<std::filesystem::path> FileFor(std::string_view path, std::string_view extension = ".json") const;
    static bool IsSafePath(std::string_view path);

    // With `fromFile` (a reference met while reading another file) a failure is thrown as a DataError for
    // that file to report with its own location, instead of being logged here.
    Prefab LoadPrefab(std::string_view path, bool fromFile = false);
    std::shared_ptr<Asset> LoadAssetFile(std::string_view path, const TypeInfo* expected, bool fromFile = false);
    int UnloadUnused();
    size_t cachedCount() const { return prefabs_.size() + assets_.size(); }
    bool IsCached(std::string_view path) const;

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<PrefabAsset>, std::less<>> prefabs_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
    std::vector<std::string> loading_;  // paths being loaded, to refuse a template that contains itself
};

}  // namespace engine
