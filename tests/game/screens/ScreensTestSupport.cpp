/*
 * Builds and tears down the world the screen tests run in: an engine on the real assets, with the
 * preferences and analytics swapped for in-memory ones. The constructor installs these
 * process-wide, and the destructor takes them out again after the objects that may use them are
 * gone. A test sets its preferences first, may then choose a build index, and then makes the
 * scene, whose closing frame boots the game. From there time moves only through the step helpers,
 * at a fixed sixtieth of a second a frame, so that durations in tests are exact frame counts.
 */
#include "tests/game/screens/ScreensTestSupport.h"

#include <cstdlib>

#include "engine/core/ObjectContainer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene3d/Scene3dTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/feeding/FeedingTypes.h"
#include "game/feeding/GameInfo.h"
#include "game/race/RaceTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/sdk/Sdk.h"
#include "game/sdk/SdkTypes.h"
#include "game/state/GameEvent.h"
#include "game/state/GameManager.h"
#include "game/state/StateTypes.h"
#include "game/ui/UIManager.h"
#include "tests/support/AssetsDir.h"
#include "view/VL_Controller.h"
#include "view/ViewTypes.h"

namespace screens_test {

void RegisterAllTypes() {
    engine::RegisterPhysicsTypes();
    engine::RegisterScene3dTypes();
    engine::RegisterUiTypes();
    RegisterViewTypes();
    // The screens sit on every other game folder, and their scenes name types of all of them.
    RegisterStateTypes();
    RegisterFeedingTypes();
    RegisterRaceTypes();
    RegisterSdkTypes();
    RegisterScreensTypes();
}

// The engine member is already built when this body runs. The preferences and the type
// registrations are in place before a test can create an object, and the UI system is added by
// address, so the fixture keeps owning it.
ScreensTest::ScreensTest() : engine(engine::EngineConfig{.assetsRoot = testing_support::AssetsDir()}) {
    engine::Preferences::SetCurrent(&prefs);
    RegisterAllTypes();
    engine.AddSystem(&uiSystem);
    Sdk::SetAnalytics(&analytics);
}

// Runs before the members are destroyed, so the objects go while the UI system, the preferences
// and the analytics still exist. Clearing the two global pointers last keeps them from pointing
// into a dead fixture when the next test starts.
ScreensTest::~ScreensTest() {
    UIManager::Shutdown();
    engine.DestroyAllObjects();
    engine.RemoveSystem(&uiSystem);
    Sdk::SetAnalytics(nullptr);
    engine::Preferences::SetCurrent(nullptr);
}

void ScreensTest::StandAtBuildIndex(int index, int count) {
    // The same small scene fills each slot, since only the index matters. With count 3 and index 1
    // the list holds three equal names and the second is loaded, then its contents are swapped for
    // an empty container.
    engine.scenes().SetBuildList(std::vector<std::string>(static_cast<size_t>(count), "Scenes/Demo"));
    ASSERT_TRUE(engine.scenes().LoadNow(index)) << Errors();
    engine.ReplaceActiveScene(std::make_unique<engine::ObjectContainer>(false, "Level"));
}

void ScreensTest::MakeScene() {
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject::Create("GameEvent")->AddComponent<GameEvent>();
    auto* info = engine::GameObject::Create("GameInfo")->AddComponent<GameInfo>();
    // Two foods with the scene's starting prices, enough for the buy panel to be filled.
    const struct {
        FoodTag tag;
        const char* name;
        const char* icon;
        std::vector<int> cost, power;
    } foods[] = {{FoodTag::Orange, "Orange", "orange", {10, 40, 120}, {2, 6, 15}},
                 {FoodTag::Meat, "Meat", "meat", {15, 60, 180}, {3, 9, 22}}};
    for (const auto& f : foods) {
        FoodInfoSetting s;
        s.tag = f.tag;
        // One icon name serves all three tiers.
        s.foodIcon.assign(3, f.icon);
        s.addValue = {1.3f, 1.35f, 1.4f};
        s.firstBuyCost = f.cost;
        s.addPower = f.power;
        // Tiers count from 1 in the prefab names, so the Orange entry loads Prefabs/Food/Orange1
        // to Orange3.
        for (int tier = 1; tier <= 3; ++tier)
            s.foodObj.push_back(engine::Resources::Load("Prefabs/Food/" + std::string(f.name) + std::to_string(tier)));
        info->setting.push_back(std::move(s));
    }
    canvas = engine::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Step();  // the boot: the view controller on the canvas and the begin panel
}

VL_Controller& ScreensTest::Ui() const {
    VL_Controller* ui = UIManager::Instance();
    EXPECT_NE(ui, nullptr);
    return *ui;
}

void ScreensTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
}

// Adding a half rounds to the nearest frame, so a product that lands just under a whole number
// does not lose one: 0.35 s gives 21.5, cut to 21 frames.
void ScreensTest::StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

// The tap goes to where the element is at this moment, so a panel that slides in has to come to
// rest first. A failed assertion leaves only this helper, not the calling test.
void ScreensTest::TapElement(const std::string& path) {
    engine::GameObject* element = canvas->FindChild(path);
    ASSERT_NE(element, nullptr) << path;
    ASSERT_TRUE(element->transform()->isRect()) << path;
    // The cast relies on the isRect check just above.
    const glm::vec2 centre = static_cast<engine::RectTransform*>(element->transform())->worldRect().center();
    pointer.Tap(centre.x, centre.y);
    Step(2);
}

engine::GameObject* ScreensTest::Panel(const std::string& name) const { return canvas->FindChild(name); }

std::string ScreensTest::Errors() const {
    std::string out;
    // Warnings and information lines are left out, and the result is empty when nothing went
    // wrong.
    for (const engine::LogLine& line : logs.lines)
        if (line.level == engine::LogLevel::Error) out += line.message + " (" + line.context + ")\n";
    return out;
}

}  // namespace screens_test
