/*
 * Finds, reads and caches the files under the assets root. The static calls forward to the current
 * engine's instance, where LoadPrefab and LoadAssetFile look in their own cache first, then turn
 * the path into a file, read it and store the result. Loading can nest, since a template may
 * contain others, so loading_ holds the chain of templates being read. The two Report helpers
 * decide whether a failure is thrown to the file being read or handled here.
 */
#include "engine/core/Resources.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Asset.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Each nested template is loaded by recursion, so this also bounds the stack depth.
constexpr size_t kMaxTemplateNesting = 64;
}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {}

Prefab Resources::Load(std::string_view path) { return Engine::Get().assets().LoadPrefab(path); }

std::shared_ptr<Asset> Resources::LoadAssetOfType(std::string_view path, const TypeInfo* expected) {
    return Engine::Get().assets().LoadAssetFile(path, expected);
}

int Resources::UnloadUnusedAssets() { return Engine::Get().assets().UnloadUnused(); }

// Judges the text alone and never asks the file system. Colons are refused along with backslashes
// because on Windows they mark drives, and a zero character because system calls would end the
// path there.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    // No ".." segment anywhere.
    size_t start = 0;
    // Looks at whole segments: "Props/../Crate" gives "Props" and then "..", which is refused,
    // while "Props/..Crate" passes. The test is <= because a path ending in '/' has a last, empty
    // segment that starts at size().
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::FileFor(std::string_view path, std::string_view extension) const {
    if (!IsSafePath(path)) {
        Log::Error("Resource path refused (it must stay inside the assets folder): \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    fs::path file = root_ / fs::path(std::string(path));
    // Appended rather than set with replace_extension, so a dot in the name survives: "Crate.v2"
    // becomes "Crate.v2.json".
    file += std::string(extension);
    return file;
}

bool Resources::IsCached(std::string_view path) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a string.
    return prefabs_.find(path) != prefabs_.end() || assets_.find(path) != assets_.end();
}

namespace {
// A failure met while reading another file travels up, so that file reports it once, with its location.
void Report(const std::string& error, bool fromFile) {
    if (fromFile) throw DataError(error);
    Log::Error(error);
}

// A file that does not read (its error says where) stops the game, unless another file is reading it.
void ReportBroken(const DataError& error, bool fromFile) {
    if (fromFile) throw DataError(error.what());
    // With no engine to stop, the error is logged and the caller returns an empty result.
    if (Engine* engine = Engine::TryGet())
        engine->StopOnBrokenFile(error.what());
    else
        Log::Error(error.what());
}
}  // namespace

// A failed load leaves nothing in the cache, so the next request for the same path tries the file
// again.
Prefab Resources::LoadPrefab(std::string_view path, bool fromFile) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return Prefab(it->second);
    auto file = FileFor(path);
    if (!file) return {};
    const std::string key(path);
    // If A contains B and B contains A, loading_ holds A and B when A is asked for again. The
    // cache cannot answer that request, as A enters it only after its file is read.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        Report("Template \"" + key + "\" contains a copy of itself", fromFile);
        return {};
    }
    // Each template copied inside another is read while the outer one is still open.
    if (loading_.size() >= kMaxTemplateNesting) {
        Report("Template \"" + key + "\" is copied inside more than " + std::to_string(kMaxTemplateNesting) +
                   " other templates",
               fromFile);
        return {};
    }
    std::error_code ec;
    // The error_code overloads return false for a missing file instead of throwing.
    if (!fs::is_regular_file(*file, ec)) {
        Report(fs::is_directory(*file, ec) ? "Template \"" + key + "\" is a folder, not a file"
                                           : "Template not found: \"" + key + "\"",
               fromFile);
        return {};
    }
    loading_.push_back(key);
    std::unique_ptr<ObjectContainer> container;
    try {
        container = ReadTemplateFile(*file, key + ".json");
    } catch (const DataError& e) {
        // Popped before reporting, because ReportBroken may throw and the path would then stay
        // listed as still loading.
        loading_.pop_back();
        ReportBroken(e, fromFile);
        return {};
    }
    loading_.pop_back();
    if (!container) return {};
    auto asset = std::make_shared<PrefabAsset>(key, std::move(container));
    prefabs_.emplace(key, asset);
    return Prefab(asset);
}

std::vector<Prefab> Resources::LoadAll(std::string_view folder) {
    Resources& self = Engine::Get().assets();
    std::vector<Prefab> out;
    if (!IsSafePath(folder)) {
        Log::Error("Resource path refused (it must stay inside the assets folder): \"" + std::string(folder) + "\"");
        return out;
    }
    const fs::path dir = self.root_ / fs::path(std::string(folder));
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> names;
    // Looks at the folder itself, not its subfolders. stem() drops just the last extension, which
    // matches how FileFor adds it.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified, so sorting gives callers the same order each time.
    std::sort(names.begin(), names.end());
    std::string prefix(folder);
    // The cache is keyed by path text. "Props" and "Props/" both give "Props/Crate1", so neither
    // form makes a second entry.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const auto& n : names)
        if (Prefab p = self.LoadPrefab(prefix + n)) out.push_back(std::move(p));
    return out;
}

std::shared_ptr<Asset> Resources::LoadAssetFile(std::string_view path, const TypeInfo* expected, bool fromFile) {
    if (auto it = assets_.find(path); it != assets_.end()) {
        // Types are compared by TypeInfo address, so a cached asset of a derived type is refused
        // too. A null `expected` accepts any type.
        if (expected && &it->second->type() != expected) {
            Report("Asset \"" + std::string(path) + "\" is a " + it->second->type().name + ", not a " + expected->name, fromFile);
            return nullptr;
        }
        return it->second;
    }
    auto file = FileFor(path);
    if (!file) return nullptr;
    const std::string key(path);
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) {
        Report(fs::is_directory(*file, ec) ? "Asset \"" + key + "\" is a folder, not a file"
                                           : "Asset not found: \"" + key + "\"",
               fromFile);
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    try {
        asset = ReadAssetFile(*file, key + ".json", expected);
    } catch (const DataError& e) {
        ReportBroken(e, fromFile);
        return nullptr;
    }
    asset->SetResourcePath(key);
    // Runs once per load, after the fields and the path are set; a cache hit does not run it
    // again.
    asset->OnLoaded();
    assets_.emplace(key, asset);
    return asset;
}

int Resources::UnloadUnused() {
    int dropped = 0;
    // A dropped template may have been the last holder of another; repeat until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = prefabs_.begin(); it != prefabs_.end();) {
            // A count of one means that the cache is the last holder.
            if (it->second.use_count() == 1) {
                it = prefabs_.erase(it);
                ++dropped;
                changed = true;
            } else {
                ++it;
            }
        }
        // Dropping a template can free an asset for this loop in the same pass. An asset that held
        // a template frees it too late for the loop above, so the next pass takes it.
        for (auto it = assets_.begin(); it != assets_.end();) {
            if (it->second.use_count() == 1) {
                it = assets_.erase(it);
                ++dropped;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

}  // namespace engine
