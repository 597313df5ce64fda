/*
 * Keeps the ordered list of scene paths and swaps the running scene for the one at a given index.
 * LoadBuildList fills the list, and CheckBuildList test-reads its scenes. After that, LoadScene
 * passes an index to Request, which only records it. ApplyPendingLoad later hands that index to
 * LoadNow, which reads the file and gives the finished container to the engine.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/detail/JsonText.h"

namespace engine {

void SceneManager::LoadScene(int buildIndex) { Engine::Get().scenes().Request(buildIndex); }
int SceneManager::activeSceneBuildIndex() { return Engine::Get().scenes().activeIndex(); }
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Get().scenes().buildList().size());
}

bool SceneManager::LoadBuildList() {
    auto file = Engine::Get().assets().FileFor("build");
    if (!file) return false;
    // Named by its whole path: it is the first file read, so a wrong assets folder shows here.
    const std::string name = file->string();
    try {
        LoadContext ctx(name);
        const auto doc = detail::ParseDataJson(detail::ReadDataFileText(*file, name), ctx);
        if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
            ctx.Fail("needs a \"scenes\" list");
        std::vector<std::string> scenes;
        // The scopes must be named variables: each holds its part of the error location until
        // destroyed, so a bad third entry is reported under scenes, index 2.
        auto s = ctx.Enter("scenes");
        for (size_t i = 0; i < doc["scenes"].size(); ++i) {
            auto si = ctx.Enter(i);
            if (!doc["scenes"][i].is_string()) ctx.Fail("every entry must be a scene path");
            scenes.push_back(doc["scenes"][i].get<std::string>());
        }
        if (scenes.empty()) ctx.Fail("the list names no scene");
        // Assigned only once every entry has passed, so a failed read leaves the previous list in
        // place.
        build_ = std::move(scenes);
        buildFile_ = name;
        return true;
    } catch (const DataError& e) {
        Log::Error(e.what());
        return false;
    }
}

bool SceneManager::CheckBuildList() {
    Engine& engine = Engine::Get();
    for (size_t i = 0; i < build_.size(); ++i) {
        const std::string& path = build_[i];
        const auto file = engine.assets().FileFor(path);
        // With an error code the file test reports trouble as false instead of throwing an
        // exception that the DataError handler below would not catch.
        std::error_code ec;
        if (!file || !std::filesystem::is_regular_file(*file, ec)) {
            engine.StopOnBrokenFile(buildFile_ + ": at /scenes/" + std::to_string(i) + ": no scene \"" + path + "\"");
            return false;
        }
        try {
            ReadSceneFile(*file, path + ".json");  // made and dropped: only whether it reads counts
        } catch (const DataError& e) {
            engine.StopOnBrokenFile(e.what());
            return false;
        }
    }
    return true;
}

void SceneManager::Request(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    // A single slot: requests for 1 and then 2 before the next apply load only 2, while an index
    // out of range leaves an earlier request standing.
    pending_ = buildIndex;
}

void SceneManager::ApplyPendingLoad() {
    if (pending_ < 0) return;
    const int index = pending_;
    // Cleared before loading, so a request made while LoadNow runs survives until the next apply.
    pending_ = -1;
    LoadNow(index);
}

bool SceneManager::LoadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    Engine& engine = Engine::Get();
    const std::string& path = build_[static_cast<size_t>(buildIndex)];
    auto file = engine.assets().FileFor(path);
    if (!file) return false;
    std::unique_ptr<ObjectContainer> scene;
    try {
        scene = ReadSceneFile(*file, path + ".json");
    } catch (const DataError& e) {
        engine.StopOnBrokenFile(e.what());
        return false;
    }
    // Reached only after the whole file has been read, so a DataError leaves the active index and
    // scene unchanged. Set before the swap, so code run during it already sees the new index.
    active_ = buildIndex;
    engine.ReplaceActiveScene(std::move(scene));
    engine.assets().UnloadUnused();
    return true;
}

}  // namespace engine
