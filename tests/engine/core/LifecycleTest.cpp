// Hook order: scene loads, activation of subtrees, Start before the first step, guarded exceptions.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "tests/support/HookRecorder.h"

using namespace engine;
using testing_support::HookLog;
using testing_support::HookRecorder;
using Lines = std::vector<std::string>;

namespace {

// Registers early, like the game's scene singletons.
class EarlyRecorder : public HookRecorder {
    ENGINE_COMPONENT(EarlyRecorder)
public:
    // S is the last object in kTree yet its hooks are expected first, so this value has to sort
    // ahead of the plain HookRecorder's order.
    static constexpr int kExecutionOrder = -100;
};
ENGINE_DEFINE_TYPE(EarlyRecorder)

class Thrower : public Component {
    ENGINE_COMPONENT(Thrower)
public:
    // Counted before the throw, so calls that end in the exception are included and the test can
    // tell that the hook was entered again.
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};
ENGINE_DEFINE_TYPE(Thrower)

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is static and outlives each test's fixture, so lines left by an earlier test
        // would otherwise show up in the exact comparisons below.
        HookLog::Clear();
        // Scene text names component types by string, so both types go through the registry before
        // any test reads a scene.
        TypeRegistry::Get<HookRecorder>();
        TypeRegistry::Get<EarlyRecorder>();
    }
    void LoadScene(const std::string& json) {
        // Awake and OnEnable run inside this call: the first test reads their lines without
        // running a frame.
        engine.ReplaceActiveScene(ReadSceneText(json, "test.json"));
    }
    HookRecorder* Recorder(const char* path) {
        const std::string p(path);
        const auto slash = p.find('/');
        for (const auto& r : engine.activeScene().roots())
            if (r->name() == p.substr(0, slash)) {
                GameObject* o = slash == std::string::npos ? r.get() : r->FindChild(p.substr(slash + 1));
                return o ? o->GetComponent<HookRecorder>() : nullptr;
            }
        return nullptr;
    }
    // GoogleTest builds a new fixture for each test, so every test starts with a fresh engine, and
    // the sums of frame times worked out below begin at zero.
    Engine engine;
};

// A holds B (with C below it), the inactive D and E, whose component is disabled; S is a second
// root. With recordFrames off the per-frame hooks stay out of the log, while Awake, OnEnable,
// Start, OnDisable and OnDestroy are still written.
constexpr const char* kTree = R"({"objects": [
  {"name": "A", "components": [{"type": "HookRecorder", "recordFrames": false}], "children": [
     {"name": "B", "components": [{"type": "HookRecorder", "recordFrames": false}], "children": [
        {"name": "C", "components": [{"type": "HookRecorder", "recordFrames": false}]}]},
     {"name": "D", "active": false, "components": [{"type": "HookRecorder", "recordFrames": false}]},
     {"name": "E", "components": [{"type": "HookRecorder", "recordFrames": false, "enabled": false}]}]},
  {"name": "S", "components": [{"type": "EarlyRecorder", "recordFrames": false}]}]})";

}  // namespace

TEST_F(LifecycleTest, SceneLoadRunsAwakeAndOnEnableByExecutionOrderThenHierarchy) {
    LoadScene(kTree);
    // The early type first; inactive D gets nothing; disabled E wakes but is not enabled.
    EXPECT_EQ(HookLog::Lines(), (Lines{"S.Awake", "S.OnEnable", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                       "C.Awake", "C.OnEnable", "E.Awake"}));
}

// One row of the activation table. act receives root A, and expected is what the log holds when
// act returns. An act that clears the log halfway is therefore judged only on the steps after the
// clear.
struct ActivationCase {
    const char* name;
    std::function<void(GameObject* a)> act;
    Lines expected;
};

TEST_F(LifecycleTest, SetActiveOnSubtreeRunsHooksDepthFirstInChildOrder) {
    const std::vector<ActivationCase> cases = {
        {"deactivate root",
         [](GameObject* a) { a->SetActive(false); },
         {"A.OnDisable", "B.OnDisable", "C.OnDisable"}},
        {"deactivate then reactivate root: no second Awake, D stays inactive",
         [](GameObject* a) { a->SetActive(false); HookLog::Clear(); a->SetActive(true); },
         {"A.OnEnable", "B.OnEnable", "C.OnEnable"}},
        {"activate an inactive child for the first time",
         [](GameObject* a) { a->FindChild("D")->SetActive(true); },
         {"D.Awake", "D.OnEnable"}},
        {"child inside an inactive parent: flag only, no hooks",
         [](GameObject* a) { a->SetActive(false); HookLog::Clear(); a->FindChild("D")->SetActive(true); },
         {}},
        {"then the parent: the child comes along",
         [](GameObject* a) {
             // D's flag is set while A is inactive, so D has not woken yet. Reactivating A then
             // enables A, B and C, which woke at load, and gives D its first Awake. D comes after
             // C because B's whole subtree is visited before B's next sibling.
             a->SetActive(false);
             a->FindChild("D")->SetActive(true);
             HookLog::Clear();
             a->SetActive(true);
         },
         {"A.OnEnable", "B.OnEnable", "C.OnEnable", "D.Awake", "D.OnEnable"}},
        {"setting the same value twice does nothing",
         [](GameObject* a) { a->SetActive(true); },
         {}},
        {"enabling a disabled component on an active object",
         [](GameObject* a) { a->FindChild("E")->GetComponent<HookRecorder>()->SetEnabled(true); },
         {"E.OnEnable"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a newly loaded tree, since the previous row left flags changed and D
        // possibly awake.
        LoadScene(kTree);
        // This frame runs the pending Start hooks, and the clear after it drops them along with
        // the load's own lines, so a row lists only what act caused.
        engine.Frame(1.0f / 60);
        HookLog::Clear();
        // Roots keep the order of the scene text, so index 0 is A even though S ran its hooks
        // first. The pointer is taken again for each row because the load replaced the earlier
        // objects.
        GameObject* a = engine.activeScene().roots()[0].get();
        c.act(a);
        EXPECT_EQ(HookLog::Lines(), c.expected);
    }
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstFixedUpdateOrUpdate) {
    GameObject* o = GameObject::Create("P");
    o->AddComponent<HookRecorder>();
    // A frame shorter than the fixed step runs no FixedUpdate: Start still comes before Update.
    engine.Frame(0.01f);
    // The fixed step is 0.02 s, so 0.01 s leaves the accumulator half full and no FixedUpdate
    // appears. Awake and OnEnable were logged by AddComponent, before the frame.
    EXPECT_EQ(HookLog::Lines(), (Lines{"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.LateUpdate"}));
    HookLog::Clear();
    engine.Frame(0.01f);  // the accumulator now holds a whole step
    EXPECT_EQ(HookLog::Lines(), (Lines{"P.FixedUpdate", "P.Update", "P.LateUpdate"}));

    HookLog::Clear();
    GameObject* q = GameObject::Create("Q");
    q->AddComponent<HookRecorder>();
    // Drops Q.Awake and Q.OnEnable, which AddComponent has just logged, so that the frame's own
    // lines stand alone.
    HookLog::Clear();
    engine.Frame(0.02f);
    // Q's Start comes before even P's FixedUpdate: pending Starts are run first, then each phase
    // goes over both objects in creation order before the next phase begins.
    EXPECT_EQ(HookLog::Lines(), (Lines{"Q.Start", "P.FixedUpdate", "Q.FixedUpdate", "P.Update", "Q.Update",
                                       "P.LateUpdate", "Q.LateUpdate"}));
    (void)o;
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    GameObject* o = GameObject::Create("P");
    auto* r = o->AddComponent<HookRecorder>();
    r->recordFrames = false;
    // Disabled after Awake and OnEnable but before any frame, so Start is still owed when the next
    // frame runs.
    r->SetEnabled(false);
    engine.Frame(1.0f / 60);
    HookLog::Clear();
    r->SetEnabled(true);
    engine.Frame(1.0f / 60);
    // OnEnable comes from SetEnabled itself and Start from the frame after it. As Start runs once,
    // finding it here also shows that the frame spent disabled did not use it up.
    EXPECT_EQ(HookLog::Lines(), (Lines{"P.OnEnable", "P.Start"}));
}

TEST_F(LifecycleTest, FixedStepRunsFiftyTimesPerSimulatedSecondAtSixtyFps) {
    GameObject* o = GameObject::Create("P");
    auto* r = o->AddComponent<HookRecorder>();
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50 steps. The last step falls due only at the
    // end of the 60th frame, so time lost to rounding would show as 49.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    const auto fixed = std::count(HookLog::Lines().begin(), HookLog::Lines().end(), "P.FixedUpdate");
    const auto updates = std::count(HookLog::Lines().begin(), HookLog::Lines().end(), "P.Update");
    EXPECT_EQ(fixed, 50);
    EXPECT_EQ(updates, 60);
    (void)r;
}

TEST_F(LifecycleTest, PausedFramesRunNothingPassNoTimeAndDropInput) {
    GameObject* o = GameObject::Create("P");
    o->AddComponent<HookRecorder>();
    // Uses up Start and puts 1/60 s in the accumulator, less than one 0.02 s step. The unpaused
    // frame below brings it to about 0.033 s, which gives the single FixedUpdate counted later.
    engine.Frame(1.0f / 60);
    const double before = engine.timeNow();
    const uint64_t frames = engine.frameCount();
    HookLog::Clear();

    engine::InputSystem::Of(engine).PushKey(Key::Space, true);  // held when the focus goes
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(engine::InputSystem::Of(engine).GetKey(Key::Space));
    engine.SetPaused(true);
    engine::InputSystem::Of(engine).PushKey(Key::V, true);  // pressed while away
    // Unpaused, these 30 frames would add 0.5 s, that is 30 Updates and about 25 fixed steps. The
    // counts, clock and frame number below allow only for the one frame run before the pause.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(std::count(HookLog::Lines().begin(), HookLog::Lines().end(), "P.Update"), 1);
    EXPECT_EQ(std::count(HookLog::Lines().begin(), HookLog::Lines().end(), "P.FixedUpdate"), 1);
    EXPECT_DOUBLE_EQ(engine.timeNow(), before + 1.0f / 60);
    EXPECT_EQ(engine.frameCount(), frames + 1);

    // V's release also arrives during the pause, so after resuming neither its press nor its
    // release may be reported. Space gets no release at all, so only the pause can have let it go.
    engine::InputSystem::Of(engine).PushKey(Key::V, false);
    engine.SetPaused(false);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(engine::InputSystem::Of(engine).GetKey(Key::Space)) << "a key held before the pause is let go";
    EXPECT_FALSE(engine::InputSystem::Of(engine).GetKeyDown(Key::V)) << "a press made during the pause never arrives";
    EXPECT_FALSE(engine::InputSystem::Of(engine).GetKeyUp(Key::V));
    EXPECT_EQ(std::count(HookLog::Lines().begin(), HookLog::Lines().end(), "P.Update"), 2);
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedWithTheObjectAndTheFrameGoesOn) {
    CaptureLogSink logs;
    GameObject* o = GameObject::Create("Bomb");
    auto* t = o->AddComponent<Thrower>();
    // Created after Bomb so that its Update comes later in the same pass; its lines show that the
    // exception did not end the pass.
    GameObject* p = GameObject::Create("After");
    p->AddComponent<HookRecorder>()->recordFrames = true;
    HookLog::Clear();
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    // Two calls in two frames: a component that throws stays enabled and is called again, with one
    // error logged each time.
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(logs.Count(LogLevel::Error, "Thrower.Update on \"Bomb\": boom"), 2);
    EXPECT_EQ(std::count(HookLog::Lines().begin(), HookLog::Lines().end(), "After.Update"), 2);
}

TEST_F(LifecycleTest, DestroyRunsOnDisableThenOnDestroyAtTheEndOfTheFrameOnce) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<HookRecorder>()->recordFrames = false;
    GameObject* b = GameObject::Create("B", a);
    b->AddComponent<HookRecorder>()->recordFrames = false;
    engine.Frame(1.0f / 60);
    HookLog::Clear();
    // The handles turn empty once their objects are gone, while the raw pointers a and b must not
    // be used after the next frame.
    Ref<GameObject> ra(a), rb(b);
    // The child is queued before its parent, and the parent twice. Each object must still get its
    // OnDisable and OnDestroy pair once, B's before A's.
    Destroy(b);
    Destroy(a);
    Destroy(a);
    EXPECT_TRUE(HookLog::Lines().empty()) << "nothing happens before the end of the frame";
    EXPECT_TRUE(ra && rb) << "a destroyed object still answers until the end of the frame";
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(HookLog::Lines(), (Lines{"B.OnDisable", "B.OnDestroy", "A.OnDisable", "A.OnDestroy"}));
}

namespace {
// Hook lists by type: a base's override counts for types derived from it; a type without any per-frame
// hook is never visited (its Start still runs).
struct HookCounts {
    int fixed = 0, update = 0, late = 0, starts = 0;
};
// Kept outside the components so the totals can still be read after a component has been
// destroyed.
HookCounts gHookCounts;

class UpdatingBase : public Component {
    ENGINE_COMPONENT(UpdatingBase)
public:
    void Update() override { ++gHookCounts.update; }
};
ENGINE_DEFINE_TYPE(UpdatingBase)

class LateDerived : public UpdatingBase {
    ENGINE_COMPONENT(LateDerived)
public:
    // Update is not overridden here, so this type's update count can come only from the inherited
    // hook.
    void LateUpdate() override { ++gHookCounts.late; }
};
ENGINE_DEFINE_TYPE(LateDerived)

class FixedOnly : public Component {
    ENGINE_COMPONENT(FixedOnly)
public:
    void FixedUpdate() override { ++gHookCounts.fixed; }
};
ENGINE_DEFINE_TYPE(FixedOnly)

class StartOnly : public Component {
    ENGINE_COMPONENT(StartOnly)
public:
    void Start() override { ++gHookCounts.starts; }
};
ENGINE_DEFINE_TYPE(StartOnly)
}  // namespace

TEST(HookLists, EachTypeIsVisitedForTheHooksItOrABaseOverrides) {
    EXPECT_EQ(TypeRegistry::Get<LateDerived>().hooks, kHookUpdate | kHookLateUpdate);
    EXPECT_EQ(TypeRegistry::Get<FixedOnly>().hooks, kHookFixedUpdate);
    // Start has no bit in the mask, so a type that overrides nothing else has an empty one.
    EXPECT_EQ(TypeRegistry::Get<StartOnly>().hooks, 0);
    gHookCounts = {};
    Engine engine;
    GameObject* o = GameObject::Create("O");
    o->AddComponent<LateDerived>();
    o->AddComponent<FixedOnly>();
    auto* starter = o->AddComponent<StartOnly>();
    // Exactly one fixed step long, so each of the four counters goes up by one.
    engine.Frame(0.02f);
    EXPECT_EQ(gHookCounts.update, 1);
    EXPECT_EQ(gHookCounts.late, 1);
    EXPECT_EQ(gHookCounts.fixed, 1);
    EXPECT_EQ(gHookCounts.starts, 1);
    // Disabled and enabled again mid-way: listed once, and a hole left by another's removal is harmless.
    starter->SetEnabled(false);
    o->GetComponent<FixedOnly>()->SetEnabled(false);
    // If this left a second entry in the list, the next frame would bring fixed to 3 rather than
    // 2.
    o->GetComponent<FixedOnly>()->SetEnabled(true);
    engine.Frame(0.02f);
    EXPECT_EQ(gHookCounts.update, 2);
    EXPECT_EQ(gHookCounts.fixed, 2);
    // Destroys one component and leaves its object alive. Removal waits for the end of the next
    // frame, so update and late go from 2 to 3 and stop, while FixedOnly runs in both frames and
    // reaches 4.
    Destroy(o->GetComponent<LateDerived>());
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(gHookCounts.update, 3);  // the frame it was destroyed in, then no more
    EXPECT_EQ(gHookCounts.late, 3);
    EXPECT_EQ(gHookCounts.fixed, 4);
}
