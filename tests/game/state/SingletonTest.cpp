// Scene singletons: the first instance registers, later ones vanish with their whole object before any of
// their hooks run, readers see the singleton in their own Awake, and after a scene load Instance is the new
// scene's object.
#include <gtest/gtest.h>

#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/Preferences.h"
#include "game/feeding/FeedingTypes.h"
#include "game/feeding/GameInfo.h"
#include "game/state/StateTypes.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TempDir.h"

using engine::GameObject;
using testing_support::HookLog;

namespace {

// A singleton that records its own later hooks, to see that a removed newcomer runs none of them.
class Probe : public Singleton_Mono<Probe> {
    // Exercises the singleton base through two small components and the game's own GameInfo. Probe
    // writes its hooks to the shared HookLog, and ProbeReader keeps whatever Instance gave it
    // during Awake. Scenes come either from inline text, which replaces the active scene at once,
    // or from files loaded through the build list, where a requested load waits for the next
    // frame. Types are registered in SetUp, before a scene names them, and the log is cleared
    // there because it outlives a single test.
    ENGINE_COMPONENT(Probe)
public:
    // The last test sets DontDestroy on this component from scene text, so the fields of the
    // singleton base have to be described here too.
    static void Describe(engine::Fields& f) { DescribeSingleton(f); }
    // The object's name leads the line, so the log shows which of two instances ran the hook.
    void OnEnable() override { HookLog::Lines().push_back(gameObject()->name() + ".Probe.OnEnable"); }
    void Start() override { HookLog::Lines().push_back(gameObject()->name() + ".Probe.Start"); }
};
ENGINE_DEFINE_TYPE(Probe)

// An ordinary component that takes the singleton in its creation hook.
class ProbeReader : public engine::Component {
    ENGINE_COMPONENT(ProbeReader)
public:
    engine::Ref<Probe> seen;
    // The value is taken once and not refreshed, so seen stays null if no singleton was registered
    // by the time this hook ran.
    void Awake() override { seen = Probe::Instance(); }
};
ENGINE_DEFINE_TYPE(ProbeReader)

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::SetCurrent(&prefs);
        RegisterStateTypes();
        RegisterFeedingTypes();  // GameInfo, a singleton of the game
        // Scene text refers to components by type name, so the test's own types are requested from
        // the registry before any text is read.
        engine::TypeRegistry::Get<Probe>();
        engine::TypeRegistry::Get<ProbeReader>();
        engine::TypeRegistry::Get<testing_support::HookRecorder>();
        HookLog::Clear();
    }
    void TearDown() override { engine::Preferences::SetCurrent(nullptr); }

    void LoadSceneText(engine::Engine& e, const std::string& text) {
        // "Test.json" is only the name handed over with the text; no such file is written.
        e.ReplaceActiveScene(engine::ReadSceneText(text, "Test.json"));
    }

    engine::MemoryPreferences prefs;
};

}  // namespace

TEST_F(SingletonTest, NothingIsRegisteredBeforeTheFirstInstanceWakes) {
    engine::Engine engine;
    EXPECT_EQ(Probe::Instance(), nullptr);
    EXPECT_EQ(GameInfo::Instance(), nullptr);
}

TEST_F(SingletonTest, ASecondInstanceLosesItsWholeObjectAndRunsNoHook) {
    engine::Engine engine;
    // Second has a recorder ahead of its Probe and another on its child. If the removal came late
    // or covered just the component, one of them could leave a line in the log.
    LoadSceneText(engine, R"({"objects": [
        {"name": "First", "components": [{"type": "Probe"}, {"type": "GameInfo"}]},
        {"name": "Second", "components": [{"type": "HookRecorder"}, {"type": "Probe"}, {"type": "GameInfo"}],
         "children": [{"name": "Child", "components": [{"type": "HookRecorder"}]}]}
    ]})");
    // No frame has run yet, so the first instance must have registered while the scene was being
    // put in place.
    ASSERT_NE(Probe::Instance(), nullptr);
    EXPECT_EQ(Probe::Instance()->gameObject()->name(), "First");
    EXPECT_EQ(GameInfo::Instance()->gameObject()->name(), "First");

    engine.Frame(1.0f / 60);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(engine.activeScene().roots().size(), 1u);
    // The whole log is compared, so this also rules out lines from the recorders on Second and
    // Child.
    EXPECT_EQ(HookLog::Lines(), (std::vector<std::string>{"First.Probe.OnEnable", "First.Probe.Start"}));
    EXPECT_EQ(GameInfo::Instance()->gameObject()->name(), "First");
}

TEST_F(SingletonTest, ReadersEarlierInTheSceneStillFindTheSingletonInTheirAwake) {
    engine::Engine engine;
    // The reader comes first and the singleton sits a level deeper in a later object. Waking
    // objects strictly in file order would leave seen null.
    LoadSceneText(engine, R"({"objects": [
        {"name": "Reader", "components": [{"type": "ProbeReader"}]},
        {"name": "Holder", "children": [{"name": "Single", "components": [{"type": "Probe"}]}]}
    ]})");
    auto* reader = GameObject::Find("Reader")->GetComponent<ProbeReader>();
    ASSERT_TRUE(reader->seen);
    EXPECT_EQ(reader->seen->gameObject()->name(), "Single");
}

TEST_F(SingletonTest, AfterASceneLoadInstanceIsTheNewScenesObject) {
    testing_support::TempDir dir;
    // The two scenes give their GameInfo object different names, so the name tells which scene's
    // instance is registered.
    dir.Write("build.json", R"({"scenes": ["Scenes/A", "Scenes/B"]})");
    dir.Write("Scenes/A.json", R"({"objects": [{"name": "InfoA", "components": [{"type": "GameInfo"}]}]})");
    dir.Write("Scenes/B.json", R"({"objects": [{"name": "InfoB", "components": [{"type": "GameInfo"}]}]})");
    engine::Engine engine(engine::EngineConfig{.assetsRoot = dir.path().string()});
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    ASSERT_TRUE(engine.scenes().LoadNow(0));
    engine.Frame(1.0f / 60);
    // Held as a Ref so that it can be asked after the load whether the old instance still exists.
    const engine::Ref<GameInfo> first = GameInfo::Instance();
    ASSERT_TRUE(first);

    engine::SceneManager::LoadScene(1);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(first) << "the old scene's singleton is gone";
    ASSERT_NE(GameInfo::Instance(), nullptr);
    EXPECT_EQ(GameInfo::Instance()->gameObject()->name(), "InfoB");

    // Reloading the same scene replaces the instance too.
    const engine::Ref<GameInfo> second = GameInfo::Instance();
    engine::SceneManager::LoadScene(1);
    engine.Frame(1.0f / 60);
    // Both instances sit on an object called "InfoB", so the name cannot tell them apart here. The
    // emptied Ref is what proves the replacement.
    EXPECT_FALSE(second);
    ASSERT_NE(GameInfo::Instance(), nullptr);
    EXPECT_EQ(GameInfo::Instance()->gameObject()->name(), "InfoB");
}

TEST_F(SingletonTest, AKeptSingletonSurvivesTheLoadAndTheNextScenesCopyGoes) {
    testing_support::TempDir dir;
    dir.Write("build.json", R"({"scenes": ["Scenes/A", "Scenes/B"]})");
    dir.Write("Scenes/A.json",
              R"({"objects": [{"name": "Kept", "components": [{"type": "Probe", "DontDestroy": true}]}]})");
    dir.Write("Scenes/B.json", R"({"objects": [{"name": "Copy", "components": [{"type": "Probe"}]},
                                               {"name": "Other", "components": [{"type": "ProbeReader"}]}]})");
    engine::Engine engine(engine::EngineConfig{.assetsRoot = dir.path().string()});
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    ASSERT_TRUE(engine.scenes().LoadNow(0));
    // The switch is requested without a frame in between, so Kept has to be marked as surviving
    // before it has seen its first frame.
    engine::SceneManager::LoadScene(1);
    engine.Frame(1.0f / 60);

    ASSERT_NE(Probe::Instance(), nullptr);
    EXPECT_EQ(Probe::Instance()->gameObject()->name(), "Kept");
    EXPECT_EQ(GameObject::Find("Copy"), nullptr);
    // Other comes after Copy in the scene, yet its Awake must have received the kept instance and
    // not the copy.
    EXPECT_EQ(GameObject::Find("Other")->GetComponent<ProbeReader>()->seen.Get(), Probe::Instance());
}
