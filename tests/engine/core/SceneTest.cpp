// Scenes by build index: loads happen at the start of the next frame; kept objects survive.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TempDir.h"

using namespace engine;
using testing_support::HookLog;

namespace {
// Two scenes in the build list, each with one recording object; scene 0 is loaded.
struct TwoScenes : ::testing::Test {
    // Writes the files and hands back the same folder, so the call can sit inside the engine's
    // initializer and the files exist before the engine is constructed.
    static testing_support::TempDir& Folder(testing_support::TempDir& dir) {
        // A scene's position in this list is its build index: One is 0 and Two is 1. Entries leave
        // out the .json ending that the files carry.
        dir.Write("build.json", R"({"scenes": ["Scenes/One", "Scenes/Two"]})");
        dir.Write("Scenes/One.json", R"({"objects": [{"name": "First", "components": [{"type": "HookRecorder", "recordFrames": false}]}]})");
        dir.Write("Scenes/Two.json", R"({"objects": [{"name": "Second", "components": [{"type": "HookRecorder", "recordFrames": false}]}]})");
        TypeRegistry::Get<testing_support::HookRecorder>();
        return dir;
    }
    void SetUp() override {
        // The list has to be read first, because LoadNow looks a scene up by its index. LoadNow
        // acts at once, unlike SceneManager::LoadScene, which waits for the next frame.
        ASSERT_TRUE(engine.scenes().LoadBuildList());
        ASSERT_TRUE(engine.scenes().LoadNow(0));
    }
    // Must stay declared before engine: members are initialized in declaration order, and engine's
    // initializer uses this folder. Destruction runs in reverse, so the engine goes first.
    testing_support::TempDir dir;
    Engine engine{EngineConfig{.assetsRoot = Folder(dir).path().string()}};
};
}  // namespace

TEST_F(TwoScenes, LoadReplacesTheSceneNextFrameAndKeepsDontDestroyOnLoadObjects) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // Runs First's Start now, so that it does not appear among the lines compared after the load.
    engine.Frame(1.0f / 60);

    HookLog::Clear();
    SceneManager::LoadScene(1);
    EXPECT_NE(GameObject::Find("First"), nullptr) << "the load waits for the next frame";
    engine.Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // The old scene is torn down completely before the new one wakes, and the new scene's Start
    // already runs in the frame that loads it.
    EXPECT_EQ(HookLog::Lines(), (std::vector<std::string>{"First.OnDisable", "First.OnDestroy", "Second.Awake",
                                                          "Second.OnEnable", "Second.Start"}));
}

TEST_F(TwoScenes, TwoRequestsInOneFrameLoadOnlyTheLastAndAKeptObjectGetsNoHooks) {
    GameObject* keeper = GameObject::Create("Keeper");
    // This recorder would log any OnDisable, OnDestroy or second Awake that the load caused on the
    // kept object.
    keeper->AddComponent<testing_support::HookRecorder>()->recordFrames = false;
    DontDestroyOnLoad(keeper);
    engine.Frame(1.0f / 60);

    HookLog::Clear();
    SceneManager::LoadScene(1);
    // The later request replaces the earlier one, so Second never wakes. Scene 0 is already
    // active, yet it is reloaded: the old First is destroyed and a new one made.
    SceneManager::LoadScene(0);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    EXPECT_EQ(HookLog::Lines(), (std::vector<std::string>{"First.OnDisable", "First.OnDestroy", "First.Awake",
                                                          "First.OnEnable", "First.Start"}));
    // A further frame adds no lines, so the replaced request was dropped and not merely put off.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(HookLog::Lines().size(), 5u) << "one load only";
    // Comparing the pointer shows that this is the same object, not a copy made again under the
    // same name.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
}

// A press that arrives while a load is waiting was aimed at the old scene's screen: the new scene never
// sees it (a second tap on a "next" button must not press what the next scene shows there).
TEST_F(TwoScenes, InputWaitingWhenTheSceneChangesIsDropped) {
    engine::InputSystem::Of(engine).PushMouseButton(0, true, 10, 10);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(engine::InputSystem::Of(engine).GetMouseButtonDown(0)) << "without a load a press arrives";
    // The release gets a frame of its own, so the button is up again before the press that the
    // load should swallow.
    engine::InputSystem::Of(engine).PushMouseButton(0, false, 10, 10);
    engine.Frame(1.0f / 60);

    SceneManager::LoadScene(1);
    // Both presses are pushed after the load request and before the frame that carries it out, so
    // they are waiting when the scene changes.
    engine::InputSystem::Of(engine).PushMouseButton(0, true, 10, 10);
    engine::InputSystem::Of(engine).PushKey(Key::Escape, true);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    EXPECT_FALSE(engine::InputSystem::Of(engine).GetMouseButtonDown(0));
    // The held state is dropped too, not just the press event; otherwise the new scene would see a
    // button that is down without ever having been pressed.
    EXPECT_FALSE(engine::InputSystem::Of(engine).GetMouseButton(0));
    EXPECT_FALSE(engine::InputSystem::Of(engine).GetKeyDown(Key::Escape));
    engine::InputSystem::Of(engine).PushMouseButton(0, false, 10, 10);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(engine::InputSystem::Of(engine).GetMouseButtonUp(0)) << "its release is no click either";

    engine::InputSystem::Of(engine).PushMouseButton(0, true, 10, 10);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(engine::InputSystem::Of(engine).GetMouseButtonDown(0)) << "in the new scene presses arrive again";
}
