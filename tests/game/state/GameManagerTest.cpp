// Boot (frame rate, the view controller on "Canvas", the begin panel), the switch to the in-game panel and
// the cyclic scene loading.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/Preferences.h"
#include "game/state/GameManager.h"
#include "game/state/StateTypes.h"
#include "game/ui/UIManager.h"
#include "tests/support/TempDir.h"
#include "view/ViewTypes.h"

using engine::GameObject;

namespace {

// Drives GameManager inside a real engine, mostly over scene and panel JSON written to a temporary
// assets directory. The usual path is to write the files, build an Engine on that directory, load
// the build list and a scene, and then run a frame so that components start or a requested load
// takes place. The fixture registers the view and state types first, as the JSON refers to
// components by type name.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::SetCurrent(&prefs);
        RegisterViewTypes();
        RegisterStateTypes();
    }
    void TearDown() override {
        // The boot test expects no UIManager before its first frame, so none may be left over from
        // another test.
        UIManager::Shutdown();
        engine::Preferences::SetCurrent(nullptr);
    }

    // A build list of `count` scenes; scene i holds one object named "Scene<i>".
    static void WriteScenes(const testing_support::TempDir& dir, int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            const std::string name = "Scene" + std::to_string(i);
            dir.Write("Scenes/" + name + ".json", R"({"objects": [{"name": ")" + name + R"("}]})");
            // Entries are separated by commas and leave out the files' ".json" ending: two scenes
            // give "Scenes/Scene0", "Scenes/Scene1".
            list += (i ? ", " : "") + ("\"Scenes/" + name + "\"");
        }
        dir.Write("build.json", "{\"scenes\": [" + list + "]}");
    }
    static engine::EngineConfig Config(const testing_support::TempDir& dir) { return {.assetsRoot = dir.path().string()}; }
    engine::EngineConfig Config() const { return Config(dir); }

    testing_support::TempDir dir;
    engine::MemoryPreferences prefs;
};

}  // namespace

TEST_F(GameManagerTest, LoadSceneStepsThroughTheBuildListInACycle) {
    struct Row {
        int scenes;
        int from;
        int to;
    };
    // Covers a plain step, the wrap from the last scene to the first, and a list of one, where the
    // scene loads itself again.
    for (const Row r : {Row{3, 0, 1}, Row{3, 1, 2}, Row{3, 2, 0}, Row{1, 0, 0}}) {
        SCOPED_TRACE("from " + std::to_string(r.from) + " of " + std::to_string(r.scenes));
        testing_support::TempDir scenes;
        WriteScenes(scenes, r.scenes);
        engine::Engine engine(Config(scenes));
        ASSERT_TRUE(engine.scenes().LoadBuildList());
        ASSERT_TRUE(engine.scenes().LoadNow(r.from));
        // A Ref turns false once its object is destroyed. Looking up the name again could not show
        // that, since a reloaded scene has a new object of the same name.
        const engine::Ref<GameObject> before = GameObject::Find("Scene" + std::to_string(r.from));
        auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();

        manager->LoadScene();
        EXPECT_EQ(engine::SceneManager::activeSceneBuildIndex(), r.from) << "the load waits for the next frame";
        engine.Frame(1.0f / 60);
        EXPECT_EQ(engine::SceneManager::activeSceneBuildIndex(), r.to);
        EXPECT_FALSE(before) << "the old scene's objects are gone, also when the same scene is reloaded";
        EXPECT_NE(GameObject::Find("Scene" + std::to_string(r.to)), nullptr);
        // A single root means the GameManager added by hand went away with the old scene as well.
        EXPECT_EQ(engine.activeScene().roots().size(), 1u);
    }
}

// Needs neither store nor engine, as the index is worked out from the two arguments alone.
TEST(GameManagerSceneForLevel, AStartOpensTheStoredLevelsSceneInTheBuildListsCycle) {
    struct Row {
        int level, scenes, index;
    };
    // Level 9 of 4 scenes gives 9 % 4 = 1, and 2147483647 gives 3. A negative level gives 0, where
    // C++'s remainder for -5 would be -1, and an empty list gives 0 without a division by zero.
    for (const Row r : {Row{0, 4, 0}, Row{1, 4, 1}, Row{3, 4, 3}, Row{4, 4, 0}, Row{9, 4, 1}, Row{2147483647, 4, 3},
                        Row{-5, 4, 0}, Row{7, 1, 0}, Row{3, 0, 0}})
        EXPECT_EQ(GameManager::SceneIndexForLevel(r.level, r.scenes), r.index) << r.level << " of " << r.scenes;
}

TEST_F(GameManagerTest, BootSetsSixtyFramesOpensTheBeginPanelOnTheCanvasAndGameStartSwitchesPanels) {
    for (const char* panel : {"BeginPanel", "GamingPanel"})
        dir.Write(std::string("UIPrefabs/") + panel + ".json",
                  std::string(R"({"name": ")") + panel + R"(", "rect": {}, "components": [{"type": "VL_ModuleConnector"}]})");
    dir.Write("build.json", R"({"scenes": ["Scenes/Main"]})");
    dir.Write("Scenes/Main.json", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Canvas", "rect": {}}
    ]})");
    engine::Engine engine(Config());
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    ASSERT_TRUE(engine.scenes().LoadNow(0));
    {
        engine::CaptureLogSink early;
        EXPECT_EQ(UIManager::Instance(), nullptr) << "boot waits for the first frame";
        // Asking too early returns null and leaves an info line; it does not create the manager.
        EXPECT_TRUE(early.Has(engine::LogLevel::Info, "UIManager Not Init"));
    }

    // Open from the first frame to the end, so the closing check for errors covers both the boot
    // and the panel switch.
    engine::CaptureLogSink logs;
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    ASSERT_NE(UIManager::Instance(), nullptr);
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* begin = canvas->FindChild("BeginPanel");
    ASSERT_NE(begin, nullptr);
    EXPECT_TRUE(begin->activeInHierarchy());

    GameManager::Instance()->GameStart();
    engine.Frame(1.0f / 60);
    GameObject* gaming = canvas->FindChild("GamingPanel");
    ASSERT_NE(gaming, nullptr);
    EXPECT_TRUE(gaming->activeInHierarchy());
    GameObject* stillBegin = canvas->FindChild("BeginPanel");
    // A closed view may be destroyed or just hidden, and either counts.
    EXPECT_TRUE(stillBegin == nullptr || !stillBegin->activeInHierarchy()) << "the other views were closed";
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
}

// No scene is loaded and no files are written, so the lookup of "Canvas" has nothing to find. It
// must be reported exactly once, and the frame rate must be set all the same.
TEST_F(GameManagerTest, ASceneWithoutACanvasIsReported) {
    engine::Engine engine(Config());
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::CaptureLogSink logs;
    engine.Frame(1.0f / 60);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "no object named \"Canvas\""), 1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}
