#pragma once
// Scenes by build index, from the build list (assets/build.json: {"scenes": ["Scenes/Main", ...]}).
// LoadScene replaces the current scene at the start of the next frame: every object not kept with
// DontDestroyOnLoad is destroyed, then the new scene's objects are made.
#include <string>
#include <vector>

namespace engine {

class SceneManager {
public:
    // Static facade.
    static void LoadScene(int buildIndex);
    static int activeSceneBuildIndex();
    static int sceneCountInBuildSettings();
    static int sceneCount() { return 1; }

    bool LoadBuildList();  // reads build.json under the assets root; errors are logged
    // Reads every scene of the build list (and the scenes each builds on) without making it, so a broken
    // or missing level stops the game at its start rather than when it is reached. False, with the game
    // stopped on the first broken file, when one does not read.
    bool CheckBuildList();
    void SetBuildList(std::vector<std::string> scenes) { build_ = std::move(scenes); }
    const std::vector<std::string>& buildList() const { return build_; }
    void Request(int buildIndex);
    bool hasPendingLoad() const { return pending_ >= 0; }
    // Frame step 1.
    void ApplyPendingLoad();
    // Loads now (boot, tests). Returns false with an error log when the scene cannot be made.
    bool LoadNow(int buildIndex);
    int activeIndex() const { return active_; }

private:
    std::vector<std::string> build_;
    std::string buildFile_ = "build.json";  // the build list's file, for errors
    int pending_ = -1;
    int active_ = -1;
};

}  // namespace engine
