/*
 * Gives the feeding tests a ready-made world that runs without assets of their own. The
 * constructor registers the component types by name, points the process-wide preferences and
 * analytics at this fixture's own objects and writes the templates to disk. A test then stores its
 * saved values through GameData, calls LoadScene, and alternates pointer actions with Frames,
 * because pieces are restored and prices seeded in the first frame after a load. Results are read
 * back through the accessors, the preferences and the recorded analytics events. The destructor
 * empties the engine before it unhooks the two globals, so nothing carries over to the next test.
 */
#pragma once
// A feeding-phase scene for the tests: an engine with physics over a temporary assets folder (food piece,
// power label and tap-number templates), an in-memory store, a scripted pointer and a recording analytics
// service. LoadScene builds the standard scene (camera, canvas with the tap pool, singletons, the start
// line, the character with its three holders) plus any extra objects.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Scene3dTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/feeding/FeedingTypes.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/sdk/IAnalyticsSdk.h"
#include "game/sdk/Sdk.h"
#include "game/sdk/SdkTypes.h"
#include "game/state/GameEvent.h"
#include "game/state/StateTypes.h"
#include "tests/support/TempDir.h"

namespace feeding_test {

// Shorter than the 0.02 s physics step, so some frames run no step at all: 60 of these frames make
// 50 steps. Tests that count steps one by one use kStep instead.
inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kStep = 0.02f;  // a frame of exactly one physics step
// Also the scale of the viewport helpers: the viewport point (0.25, 0.75) is the pixel (270,
// 1440).
inline constexpr int kScreenW = 1080;
inline constexpr int kScreenH = 1920;

// Counts the raises of a channel it listens to: channel.AddListener(&counter, &Counter::Hit).
struct Counter {
    int count = 0;
    void Hit() { ++count; }
};

// Keeps the events in the order they were sent, so events.back() is the latest one.
class RecordingAnalytics final : public IAnalyticsSdk {
public:
    void Initialize() override {}
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override {
        // The name arrives as a view, so it is copied into a string that stays valid after the
        // caller's text is gone.
        events.emplace_back(status, std::string(progression));
    }
    std::vector<std::pair<ProgressionStatus, std::string>> events;
};

// Food records: Orange (3, 6, 9), Meat (12, 15, 18), Milk (2, 6, 7); Milk shares 6 with Orange tier 2.
// Prices start at 10, 20, 30 (Orange), 40, 50, 60 (Meat), 5, 10, 15 (Milk); every factor is 1.5.
inline const char* kSettingJson = R"([
    {"tag": "Orange", "foodIcon": ["orange1", "orange2", "orange3"], "addValue": [1.5, 1.5, 1.5],
     "firstBuyCost": [10, 20, 30], "addPower": [3, 6, 9],
     "foodObj": ["Prefabs/Food/Orange1", "Prefabs/Food/Orange2", "Prefabs/Food/Orange3"]},
    {"tag": "Meat", "foodIcon": ["meat1", "meat2", "meat3"], "addValue": [1.5, 1.5, 1.5],
     "firstBuyCost": [40, 50, 60], "addPower": [12, 15, 18],
     "foodObj": ["Prefabs/Food/Meat1", "Prefabs/Food/Meat2", "Prefabs/Food/Meat3"]},
    {"tag": "Milk", "foodIcon": ["milk1", "milk2", "milk3"], "addValue": [1.5, 1.5, 1.5],
     "firstBuyCost": [5, 10, 15], "addPower": [2, 6, 7],
     "foodObj": ["Prefabs/Food/Milk1", "Prefabs/Food/Milk2", "Prefabs/Food/Milk3"]}
])";

// A buy panel root with three tier buttons (icon, power, price and a button each) and a close control.
inline std::string BuyPanelJson() {
    std::string tiers;
    for (int tier = 1; tier <= 3; ++tier) {
        const std::string name = "Tier" + std::to_string(tier);
        // References are written from the scene root down, like "Canvas/Pool" in LoadScene, so
        // this panel has to be placed as a root object and keep the name BuyPanel. For tier 2 the
        // icon reference becomes "BuyPanel/Tier2/Icon".
        const std::string path = "BuyPanel/" + name + "/";
        // A comma goes between tiers only; one before the first tier would make the list invalid
        // JSON.
        if (!tiers.empty()) tiers += ",";
        // Each raw string ends just before a spliced value and the next one opens right after it,
        // so the quotes around the name and the paths belong to the JSON and not to C++.
        tiers += R"({"name": ")" + name + R"(", "rect": {}, "components": [{"type": "BuyTrigger",
                "foodIcon": {"ref": ")" + path + R"(Icon"}, "addNum": {"ref": ")" + path + R"(Add"},
                "buyCost": {"ref": ")" + path + R"(Cost"}}],
            "children": [{"name": "Icon", "rect": {}, "components": [{"type": "Image"}]},
                         {"name": "Add", "rect": {}, "components": [{"type": "Text"}]},
                         {"name": "Cost", "rect": {}, "components": [{"type": "Text"}]},
                         {"name": "Button", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]}]})";
    }
    // The children come out as Tier1, Tier2, Tier3 and Close. The comma before Close relies on the
    // tier list not being empty.
    return R"({"name": "BuyPanel", "rect": {}, "components": [{"type": "BuyPanel"}], "children": [)" + tiers +
           R"(, {"name": "Close", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]}]})";
}

class FeedingTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine already exists and knows the
    // temporary folder while the templates are still being written. That is early enough, since no
    // scene is read until LoadScene.
    FeedingTest() {
        // Scene text names its components by type, so every type used in LoadScene or in a
        // template has to be registered before the text is read. This runs again for each test in
        // the process.
        engine::RegisterPhysicsTypes();
        engine::RegisterScene3dTypes();
        engine::RegisterUiTypes();
        RegisterStateTypes();
        RegisterSdkTypes();
        RegisterFeedingTypes();
        // The store is a member, so each test starts with no saved values and no purchase.
        engine::Preferences::SetCurrent(&prefs);
        Sdk::SetAnalytics(&analytics);
        // Must match the constants that Press and MoveTo multiply by, or a viewport point would
        // land elsewhere on the screen.
        engine::Camera::SetScreenSize(kScreenW, kScreenH);
        for (const char* food : {"Orange", "Meat", "Milk"})
            for (int tier = 1; tier <= 3; ++tier) {
                const std::string name = food + std::to_string(tier);
                // The object is named like its file, which is what lets Pieces report "Orange1"
                // for a restored piece. The Model child is needed too: a food piece without a
                // child logs a warning, and some tests count the log lines exactly.
                dir.Write("Prefabs/Food/" + name + ".json", R"({"name": ")" + name +
                                                                R"(", "components": [{"type": "FoodObj"}],
                                                                   "children": [{"name": "Model"}]})");
            }
        dir.Write("Prefabs/SpeedShow.json", R"({"name": "SpeedShow", "components": [
            {"type": "PositionConstraint", "sources": [{"source": null, "weight": 1}]}, {"type": "SpeedShow"}],
            "children": [{"name": "Num", "components": [{"type": "WorldText"}]}]})");
        dir.Write("Prefabs/ClickNum.json", R"({"name": "ClickNum", "rect": {}, "components": [
            {"type": "ClickNumAnima", "numCount": 4}],
            "children": [{"name": "Num", "rect": {}, "components": [{"type": "Text"}]}]})");
    }

    ~FeedingTest() override {
        // The objects go first, while preferences and analytics still point at live members, so a
        // component that reaches for either during its teardown finds it. Only then are the
        // globals cleared, and the members themselves are destroyed after this body.
        engine.DestroyAllObjects();
        Sdk::SetAnalytics(nullptr);
        engine::Preferences::SetCurrent(nullptr);
    }

    // The standard scene plus `extra` objects (a JSON list body, without brackets). The character stands
    // at the origin facing +z; the start line is at z = 2.
    void LoadScene(const std::string& extra = "") {
        // The food records are spliced into GameInfo, so the prices and powers listed above
        // kSettingJson hold in every scene. The wind does not play on awake, so a playing effect
        // can only come from the run. The three holders start as roots, each following its own
        // anchor under the character.
        std::string text = R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 6, -6], "euler": [30, 0, 0]},
             "components": [{"type": "Camera"}]},
            {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}],
             "children": [{"name": "Pool", "rect": {}}]},
            {"name": "Events", "components": [{"type": "GameEvent"}]},
            {"name": "Info", "components": [{"type": "GameInfo", "canvas": {"ref": "Canvas"},
              "clickNumAnimaPool": {"ref": "Canvas/Pool"}, "startDistanceCheck": {"ref": "Line"},
              "speedShow": "Prefabs/SpeedShow", "clickNumAnima": "Prefabs/ClickNum",
              "powerToSpeedValue": 0.05, "powerToAnimaSpeedValue": 0.02, "maxRunAnimaSpeed": 2,
              "setting": )" + std::string(kSettingJson) + R"(}]},
            {"name": "Line", "transform": {"position": [0, 0, 2]}},
            {"name": "Player", "tag": "Player", "components": [
                {"type": "Rigidbody", "freezePosition": {"x": false, "y": true, "z": false},
                 "freezeRotation": {"x": true, "y": true, "z": true}},
                {"type": "BoxCollider", "isTrigger": true, "size": [0.6, 1, 0.6]},
                {"type": "Animator", "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Run", "type": "Bool"},
                    {"name": "Complete", "type": "Bool"}, {"name": "Blend", "type": "Float"}]},
                {"type": "PlayerControl", "showTar": {"ref": "Player/Show"},
                 "foodFollowTar": [{"ref": "Holder0"}, {"ref": "Holder1"}, {"ref": "Holder2"}]}],
             "children": [{"name": "Show", "transform": {"position": [0, 2, 0]}},
                          {"name": "Anchor0", "transform": {"position": [-0.3, 0.5, -0.4]}},
                          {"name": "Anchor1", "transform": {"position": [0, 0.5, -0.4]}},
                          {"name": "Anchor2", "transform": {"position": [0.3, 0.5, -0.4]}},
                          {"name": "Wind", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
            {"name": "Holder0", "components": [{"type": "FollowAnima", "fistTar": {"ref": "Player/Anchor0"}}]},
            {"name": "Holder1", "components": [{"type": "FollowAnima", "fistTar": {"ref": "Player/Anchor1"}}]},
            {"name": "Holder2", "components": [{"type": "FollowAnima", "fistTar": {"ref": "Player/Anchor2"}}]})";
        // The list already ends with Holder2, so extra objects need a comma in front, and an empty
        // extra must not leave a trailing one.
        if (!extra.empty()) text += ",\n" + extra;
        text += "]}";
        // Replaces whatever scene is active, so a test may call LoadScene again to start over with
        // the same store.
        engine.ReplaceActiveScene(engine::ReadSceneText(text, "Feeding.json"));
    }

    // A root object (or a descendant by "Root/Child" path).
    engine::GameObject* Object(const std::string& path) {
        // For "Canvas/Pool" the slash is at 6, the root is "Canvas" and the rest is "Pool".
        // Without a slash, find gives npos and substr keeps the whole text as the root name.
        const auto slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (const auto& r : engine.activeScene().roots())
            if (r->name() == root) return slash == std::string::npos ? r.get() : r->FindChild(path.substr(slash + 1));
        // No root has that name. An object that has been moved under another one is no longer
        // found by its bare name, which the stowing tests make use of.
        return nullptr;
    }
    // Looked up on each call and not kept, so the pointer belongs to the current scene even after
    // a second LoadScene.
    PlayerControl* Player() { return PlayerControl::Instance(); }
    GameInfo* Info() { return GameInfo::Instance(); }
    GameEvent* Events() { return GameEvent::Instance(); }
    // Needs a loaded scene that holds a root named Player, because the lookup result is used
    // directly.
    glm::vec3 PlayerPos() { return Object("Player")->transform()->position(); }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // Pointer actions in viewport units (0..1 across and up the screen).
    void Press(glm::vec2 viewport) { input.Press(viewport.x * kScreenW, viewport.y * kScreenH); }
    void MoveTo(glm::vec2 viewport) { input.MoveTo(viewport.x * kScreenW, viewport.y * kScreenH); }

    // The names of a holder's pieces, in child order.
    std::vector<std::string> Pieces(int holder) {
        // Works only while the holder is a root. Once stowed it sits under its anchor, and
        // Object("Holder0") gives null.
        std::vector<std::string> names;
        for (const auto& c : Object("Holder" + std::to_string(holder))->children()) names.push_back(c->name());
        return names;
    }

    // Declared before the engine, whose initialiser reads its path. Members are destroyed in
    // reverse order, so the folder also outlives the engine.
    testing_support::TempDir dir;
    engine::MemoryPreferences prefs;
    RecordingAnalytics analytics;
    // Physics and input are built from this engine and have to stay declared after it, so that
    // they are also destroyed before it.
    engine::Engine engine{engine::EngineConfig{.assetsRoot = dir.path().string()}};
    engine::PhysicsWorld physics{engine};
    engine::ScriptedInput input{engine::InputSystem::Of(engine)};
};

}  // namespace feeding_test
