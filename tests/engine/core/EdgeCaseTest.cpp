// Edge cases of the scene model: hooks that change the tree they are called from, scene loads that meet
// objects made while the old scene goes, stale handles, placement under rotated and scaled parents.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Signal.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TempDir.h"

using namespace engine;
using testing_support::HookLog;
using testing_support::HookRecorder;
using Lines = std::vector<std::string>;

namespace {

// On OnDestroy makes a new child of its object's parent and adds a component to its own object: both grow
// lists the engine may be walking at that moment.
class Spawner : public Component {
    ENGINE_COMPONENT(Spawner)
public:
    void OnDestroy() override {
        // The line is logged before anything is created, so the log shows the order in which the
        // hooks were entered, whatever the new objects and components do afterwards.
        HookLog::Lines().push_back(gameObject()->name() + ".OnDestroy");
        // A root object has no parent, so this branch is skipped for it. In the first test C1 and
        // C2 each add eight children to P while P is itself being destroyed, sixteen in total, and
        // P adds none.
        if (GameObject* p = gameObject()->parent())
            for (int i = 0; i < 8; ++i) GameObject::Create("Late" + std::to_string(i), p);
        // With recordFrames off the recorder still logs Awake, OnEnable, Start, OnDisable and
        // OnDestroy, as the expectations of the tests below show.
        for (int i = 0; i < 8; ++i) gameObject()->AddComponent<HookRecorder>()->recordFrames = false;
    }
};
ENGINE_DEFINE_TYPE(Spawner)

// On OnDestroy makes a new root object that records its hooks.
class RootSpawner : public Component {
    ENGINE_COMPONENT(RootSpawner)
public:
    void OnDestroy() override {
        // Made without a parent, the object becomes a root of a scene that is going away. It is
        // active, so the recorder added to it next logs Awake and OnEnable within the AddComponent
        // call, before this hook returns.
        GameObject* o = GameObject::Create("Orphan");
        auto* r = o->AddComponent<HookRecorder>();
        r->recordFrames = false;
    }
};
ENGINE_DEFINE_TYPE(RootSpawner)

enum class Flavour { Sweet, Sour };
// The names listed here are the strings the data may use: "Sour" in a file gives Flavour::Sour,
// and a name outside the list, such as "Bitter", makes the load fail.
ENGINE_ENUM(Flavour, Sweet, Sour)

class Tasty : public Component {
    ENGINE_COMPONENT(Tasty)
public:
    Flavour flavour = Flavour::Sweet;
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    Prefab next;
    // Ties each JSON key to the member it fills. The key also appears in the path of an error
    // message, for example /components/0/flavour, so renaming one here breaks the data in the
    // tests and the messages they expect.
    static void Describe(Fields& f) {
        f.Field("flavour", &Tasty::flavour);
        f.Field("offset", &Tasty::offset);
        f.Field("tint", &Tasty::tint);
        f.Field("next", &Tasty::next);
    }
};
ENGINE_DEFINE_TYPE(Tasty)

// Runs a test-chosen action in its Awake or OnEnable (once), and records both hooks.
class Actor : public Component {
    ENGINE_COMPONENT(Actor)
public:
    // Static because a scene load creates the Actor itself, which leaves the test no instance to
    // set up before Awake runs. The slot is shared, so the first Actor to wake takes the action
    // and later ones only log.
    static inline std::function<void(Actor*)> onAwake;
    static inline std::function<void(Actor*)> onEnable;
    void Awake() override {
        HookLog::Lines().push_back(name() + ".Awake");
        // The slot is emptied before the call. An Actor woken by the action therefore does not run
        // it again, and the function being run lives in a local that stays valid even if the slot
        // is filled anew meanwhile.
        if (auto f = std::exchange(onAwake, nullptr)) f(this);
    }
    void OnEnable() override {
        HookLog::Lines().push_back(name() + ".OnEnable");
        if (auto f = std::exchange(onEnable, nullptr)) f(this);
    }
    void Start() override { HookLog::Lines().push_back(name() + ".Start"); }
    void OnDisable() override { HookLog::Lines().push_back(name() + ".OnDisable"); }
    void OnDestroy() override { HookLog::Lines().push_back(name() + ".OnDestroy"); }
};
ENGINE_DEFINE_TYPE(Actor)

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A quaternion and its negative describe the same rotation, giving dot products of 1 and -1, hence
// the absolute value. For unit quaternions the dot product is the cosine of half the angle between
// them, so the tolerance of 1e-4 admits about 1.6 degrees.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f); }

}  // namespace

TEST(CoreEdges, OnDestroyThatGrowsTheTreeBeingDestroyedRunsEachHookOnce) {
    Engine engine;
    HookLog::Clear();
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Spawner>();
    GameObject::Create("C1", parent)->AddComponent<Spawner>();
    GameObject::Create("C2", parent)->AddComponent<Spawner>();
    Ref<GameObject> ref(parent);
    // Destroy only queues the object; the hooks run and the object goes during the Frame call that
    // follows. That is why the reference is checked after the frame.
    Destroy(parent);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    // What OnDestroy added never woke (the object was already inactive), so only the spawners report.
    Lines spawners;
    for (const auto& l : HookLog::Lines())
        if (l == "C1.OnDestroy" || l == "C2.OnDestroy" || l == "P.OnDestroy") spawners.push_back(l);
    // Children are destroyed before their parent and in the order they were made. A repeated name
    // would mean that growing the lists made the walk visit an object twice, and a missing one
    // that it was skipped.
    EXPECT_EQ(spawners, (Lines{"C1.OnDestroy", "C2.OnDestroy", "P.OnDestroy"}));
    EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST(CoreEdges, ObjectsMadeWhileASceneUnloadsGoWithItAndGetTheirHooks) {
    Engine engine;
    // Both types are named in code before they are needed: the scene text refers to RootSpawner by
    // a string, and its hook adds a HookRecorder.
    TypeRegistry::Get<RootSpawner>();
    TypeRegistry::Get<HookRecorder>();
    engine.ReplaceActiveScene(ReadSceneText(R"({"objects": [{"name": "S", "components": [{"type": "RootSpawner"}]}]})", "a.json"));
    HookLog::Clear();
    // Replacing the scene destroys S, whose OnDestroy creates Orphan. Orphan has to leave with the
    // old scene, so it must not turn up among the roots of the new one, which holds just New.
    engine.ReplaceActiveScene(ReadSceneText(R"({"objects": [{"name": "New"}]})", "b.json"));
    // There is no Orphan.Start because no frame runs between its creation and its destruction.
    EXPECT_EQ(HookLog::Lines(), (Lines{"Orphan.Awake", "Orphan.OnEnable", "Orphan.OnDisable", "Orphan.OnDestroy"}));
    ASSERT_EQ(engine.activeScene().roots().size(), 1u);
    EXPECT_EQ(engine.activeScene().roots()[0]->name(), "New");

    // The same when everything goes at once (shutdown).
    GameObject::Create("S2")->AddComponent<RootSpawner>();
    HookLog::Clear();
    // No Frame call is needed here, since this destroys at once instead of queueing. The root New
    // from the second scene goes as well, which the empty root list confirms.
    engine.DestroyAllObjects();
    EXPECT_EQ(HookLog::Lines(), (Lines{"Orphan.Awake", "Orphan.OnEnable", "Orphan.OnDisable", "Orphan.OnDestroy"}));
    EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST(CoreEdges, DestroyingATemplateComponentIsRefused) {
    Engine engine;
    TypeRegistry::Get<HookRecorder>();
    auto tmpl = ReadTemplateText(R"({"name": "T", "components": [{"type": "HookRecorder"}]})", "T.json");
    // The template's objects belong to the container that tmpl holds, not to the active scene, so
    // this raw pointer is valid as long as tmpl lives.
    GameObject* root = tmpl->roots()[0].get();
    CaptureLogSink logs;
    Destroy(root->GetComponent<HookRecorder>());
    // Destruction is carried out in a frame, so without this call the component would still be
    // present even if the request had been accepted.
    engine.Frame(1.0f / 60);
    EXPECT_NE(root->GetComponent<HookRecorder>(), nullptr);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0].level, LogLevel::Error);
}

TEST(CoreEdges, ARefToADestroyedObjectStaysEmptyWhenItsSlotIsReused) {
    Engine engine;
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> old(a);
    Destroy(a);
    engine.Frame(1.0f / 60);
    std::vector<GameObject*> fresh;
    // Many objects are made because nothing here fixes which slot a new object gets; a batch makes
    // it likely that one of them takes the slot A left.
    for (int i = 0; i < 64; ++i) fresh.push_back(GameObject::Create("B"));
    EXPECT_FALSE(old);
    EXPECT_EQ(old.Get(), nullptr);
}

TEST(CoreEdges, HookOrderWhenHooksChangeActivation) {
    // A child made under an inactive parent waits; moving it between active and inactive parents runs the
    // hooks of each change.
    Engine engine;
    HookLog::Clear();
    GameObject* on = GameObject::Create("On");
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* kid = GameObject::Create("Kid", off);
    kid->AddComponent<HookRecorder>()->recordFrames = false;
    EXPECT_TRUE(HookLog::Lines().empty());
    // The first move to the active parent gives Awake and OnEnable, the move back gives OnDisable,
    // and the last gives OnEnable alone, because Awake runs once in the life of a component.
    kid->SetParent(on);
    kid->SetParent(off);
    kid->SetParent(on);
    EXPECT_EQ(HookLog::Lines(), (Lines{"Kid.Awake", "Kid.OnEnable", "Kid.OnDisable", "Kid.OnEnable"}));
    engine.Frame(1.0f / 60);
    // Start is held back until a frame runs, even though the component has already been enabled
    // twice by then.
    EXPECT_EQ(HookLog::Lines().back(), "Kid.Start");
}

TEST(CoreEdges, LocalAndWorldRoundTripUnderRotatedAndScaledParents) {
    struct Case {
        const char* what;
        glm::vec3 parentEuler;
        glm::vec3 parentScale;
        glm::vec3 otherEuler;  // the second parent for SetParent(keepWorld)
    };
    const std::vector<Case> cases = {
        {"identity", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
        {"yaw", {0, 90, 0}, {1, 1, 1}, {0, -45, 0}},
        {"all axes, uniform scale", {30, 60, 90}, {2, 2, 2}, {-20, 10, 200}},
        {"all axes, uneven scale", {15, 200, 35}, {1, 3, 0.5f}, {80, 0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps the objects of one case out of the next.
        Engine engine;
        GameObject* p = GameObject::Create("P");
        p->transform()->SetPosition({1, 2, 3});
        p->transform()->SetEulerAngles(c.parentEuler);
        p->transform()->SetLocalScale(c.parentScale);
        GameObject* q = GameObject::Create("Q");
        q->transform()->SetPosition({-4, 0, 7});
        q->transform()->SetEulerAngles(c.otherEuler);
        GameObject* kid = GameObject::Create("Kid", p);
        Transform* t = kid->transform();

        const glm::vec3 world{5, -1, 2};
        const glm::quat rot = QuatFromEuler({10, 20, 30});
        t->SetPosition(world);
        t->SetRotation(rot);
        ExpectNear(t->position(), world);
        ExpectSameRotation(t->rotation(), rot);
        // The local position is expressed in the parent's space, so the parent's own mapping must
        // lead back to the world point. In the identity case the parent sits at (1, 2, 3), so the
        // local position is (4, -3, -1) and adding the two gives (5, -1, 2) again.
        ExpectNear(p->transform()->TransformPoint(t->localPosition()), world);
        ExpectNear(t->InverseTransformPoint(t->TransformPoint({1, 2, 3})), {1, 2, 3});

        // With true the world placement is kept and the local values are worked out again for the
        // new parent, here one with a different position and rotation.
        kid->SetParent(q, true);
        ExpectNear(t->position(), world);
        ExpectSameRotation(t->rotation(), rot);
        // Without a parent, local and world space coincide, so the local values must now equal the
        // world ones.
        kid->SetParent(nullptr, true);
        ExpectNear(t->position(), world);
        ExpectNear(t->localPosition(), world);
        ExpectSameRotation(t->localRotation(), rot);
        // With false the local values are carried over unchanged and the world placement moves
        // instead. The local position is still the old world point because the object was a root
        // just before.
        kid->SetParent(p, false);
        ExpectNear(t->localPosition(), world);
        ExpectSameRotation(t->localRotation(), rot);
    }
}

TEST(CoreEdges, RectTransformPlacedByWorldPositionKeepsItThroughLayout) {
    Engine engine;
    // The third argument asks for a RectTransform in place of the plain Transform. The
    // static_casts in this test rely on it, since they do no check at run time.
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    auto* cr = static_cast<RectTransform*>(canvas->transform());
    cr->SetSizeDelta({800, 600});
    GameObject* panel = GameObject::Create("Panel", canvas, true);
    auto* pr = static_cast<RectTransform*>(panel->transform());
    pr->SetAnchors({0, 0}, {0, 0});
    pr->SetAnchoredPosition({100, 50});
    GameObject* item = GameObject::Create("Item", canvas, true);
    auto* ir = static_cast<RectTransform*>(item->transform());

    // Placing by world position moves the anchored position with it, so a later layout pass keeps it.
    ir->SetPosition({30, 40, 0});
    EXPECT_NEAR(ir->anchoredPosition().x, 30.0f, 1e-4f);
    EXPECT_NEAR(ir->anchoredPosition().y, 40.0f, 1e-4f);
    // Layout derives the position from anchors and anchored position. Had SetPosition changed the
    // position alone, this pass would put the rectangle back where the old anchored value places
    // it.
    cr->RecalculateLayout();
    ExpectNear(ir->position(), {30, 40, 0});

    // Moving under another rectangle keeping world placement survives a layout pass too.
    item->SetParent(panel, true);
    ExpectNear(ir->position(), {30, 40, 0});
    cr->RecalculateLayout();
    ExpectNear(ir->position(), {30, 40, 0});

    // A copy keeps the layout values.
    ir->SetAnchors({1, 1}, {1, 1});
    ir->SetPivot({0, 1});
    ir->SetSizeDelta({20, 10});
    ir->SetAnchoredPosition({-5, -6});
    GameObject* copy = Instantiate(item, panel->transform());
    auto* copyRect = static_cast<RectTransform*>(copy->transform());
    EXPECT_EQ(copyRect->anchorMin(), glm::vec2(1, 1));
    EXPECT_EQ(copyRect->pivot(), glm::vec2(0, 1));
    EXPECT_EQ(copyRect->sizeDelta(), glm::vec2(20, 10));
    EXPECT_EQ(copyRect->anchoredPosition(), glm::vec2(-5, -6));
    // The copy shares the parent of the original, the panel, so equal layout values must lead to
    // the same world position.
    ExpectNear(copyRect->position(), ir->position());
}

TEST(CoreEdges, CopyUnderAnInactiveParentWaitsForActivation) {
    Engine engine;
    HookLog::Clear();
    GameObject* original = GameObject::Create("O");
    original->AddComponent<HookRecorder>()->recordFrames = false;
    original->SetActive(false);
    GameObject* holder = GameObject::Create("H");
    holder->SetActive(false);
    // The original woke and was disabled above, which logged its own hooks. They are cleared so
    // that what follows belongs to the copy, which has the same name.
    HookLog::Clear();
    GameObject* copy = Instantiate(original, holder->transform());
    // The copy takes over the inactive state of the original, so two switches hold it back: its
    // own and that of the holder. Turning on the first alone must run no hook; the second then
    // gives Awake and OnEnable.
    copy->SetActive(true);
    EXPECT_TRUE(HookLog::Lines().empty());
    holder->SetActive(true);
    EXPECT_EQ(HookLog::Lines(), (Lines{"O.Awake", "O.OnEnable"}));
}

TEST(CoreEdges, DataValuesThatDoNotFitFailWithOneError) {
    struct Case {
        const char* what;
        const char* json;
        // Pieces of text that must all occur in the single error message: the file, and depending
        // on the case the JSON path and the offending value.
        std::vector<std::string> expect;
    };
    const std::vector<Case> cases = {
        {"enum by unknown name", R"({"name": "X", "components": [{"type": "Tasty", "flavour": "Bitter"}]})",
         {"X.json", "/components/0/flavour", "Bitter"}},
        {"vector of wrong length", R"({"name": "X", "components": [{"type": "Tasty", "offset": [1, 2]}]})",
         {"X.json", "/components/0/offset"}},
        {"colour too short", R"({"name": "X", "components": [{"type": "Tasty", "tint": "#12345"}]})",
         {"X.json", "/components/0/tint", "#12345"}},
        {"template that copies itself", R"({"name": "X", "components": [{"type": "Tasty", "next": "X"}]})",
         {"X.json", "itself"}},
    };
    TypeRegistry::Get<Tasty>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        dir.Write("X.json", c.json);
        // The engine is made after the file is written, with the temporary folder as its assets
        // root, so loading "X" finds X.json there. The folder is declared first and therefore
        // outlives the engine.
        Engine engine(EngineConfig{.assetsRoot = dir.path().string()});
        CaptureLogSink logs;
        EXPECT_FALSE(Resources::Load("X"));
        // Asserted rather than expected because the loop below reads the first line. A second line
        // would mean that one bad value was reported again further up the load.
        ASSERT_EQ(logs.lines.size(), 1u);
        for (const auto& piece : c.expect)
            EXPECT_NE(logs.lines[0].message.find(piece), std::string::npos) << logs.lines[0].message;
    }

    testing_support::TempDir dir;
    // The colour is read in pairs of hex digits: FF is 255 and gives 1, 80 is 128 and gives
    // 128/255, about 0.502, and 00 gives 0. Alpha is left out and becomes 1.
    dir.Write("X.json", R"({"name": "X", "components": [{"type": "Tasty", "flavour": "Sour", "tint": "#FF8000"}]})");
    Engine engine(EngineConfig{.assetsRoot = dir.path().string()});
    Prefab p = Resources::Load("X");
    ASSERT_TRUE(p);
    auto* tasty = p.root()->GetComponent<Tasty>();
    EXPECT_EQ(tasty->flavour, Flavour::Sour);
    EXPECT_NEAR(tasty->tint.r, 1.0f, 1e-6f);
    EXPECT_NEAR(tasty->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(tasty->tint.b, 0.0f, 1e-6f);
    EXPECT_NEAR(tasty->tint.a, 1.0f, 1e-6f);
}

TEST(CoreEdges, HooksThatChangeTheTreeDuringASceneLoad) {
    // Scene: A (Actor) with children B (Actor, HookRecorder), and root Z (Actor). Only A's Awake acts.
    constexpr const char* kScene = R"({"objects": [
      {"name": "A", "components": [{"type": "Actor"}], "children": [
         {"name": "B", "components": [{"type": "Actor"}, {"type": "HookRecorder", "recordFrames": false}]}]},
      {"name": "Z", "components": [{"type": "Actor"}]}]})";
    struct Case {
        const char* what;
        std::function<void(Actor*)> awake;  // what A does in its Awake
        Lines load;                          // hooks during the load
        Lines frame;                         // hooks during the next frame
    };
    // B carries two components that log, so each of its hooks appears twice. In the case that adds
    // a component, A's lines double too: the new recorder logs Awake and OnEnable while the
    // Actor's Awake is still running, and the Actor's OnEnable follows. In the last case the next
    // frame still runs Start, then disables from parent to child, and finally destroys from child
    // to parent.
    const std::vector<Case> cases = {
        {"Awake deactivates its own object: its subtree waits",
         [](Actor* a) { a->gameObject()->SetActive(false); },
         {"A.Awake", "Z.Awake", "Z.OnEnable"},
         {"Z.Start"}},
        {"Awake deactivates a child before it woke",
         [](Actor* a) { a->gameObject()->FindChild("B")->SetActive(false); },
         {"A.Awake", "A.OnEnable", "Z.Awake", "Z.OnEnable"},
         {"A.Start", "Z.Start"}},
        {"Awake adds a component: it wakes inside the call",
         [](Actor* a) { a->gameObject()->AddComponent<HookRecorder>()->recordFrames = false; },
         {"A.Awake", "A.Awake", "A.OnEnable", "A.OnEnable", "B.Awake", "B.OnEnable", "B.Awake", "B.OnEnable",
          "Z.Awake", "Z.OnEnable"},
         {"A.Start", "A.Start", "B.Start", "B.Start", "Z.Start"}},
        {"Awake destroys its own object: it lives to the end of the frame",
         [](Actor* a) { Destroy(a->gameObject()); },
         {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "B.Awake", "B.OnEnable", "Z.Awake", "Z.OnEnable"},
         {"A.Start", "B.Start", "B.Start", "Z.Start", "A.OnDisable", "B.OnDisable", "B.OnDisable", "B.OnDestroy",
          "B.OnDestroy", "A.OnDestroy"}},
    };
    TypeRegistry::Get<Actor>();
    TypeRegistry::Get<HookRecorder>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        HookLog::Clear();
        // A is the first Actor the load wakes, so it takes the action; B and Z find the slot empty
        // and just log.
        Actor::onAwake = c.awake;
        engine.ReplaceActiveScene(ReadSceneText(kScene, "scene.json"));
        // If A had not woken, the action would still be waiting and would run in the next case.
        Actor::onAwake = nullptr;
        EXPECT_EQ(HookLog::Lines(), c.load);
        HookLog::Clear();
        engine.Frame(1.0f / 60);
        EXPECT_EQ(HookLog::Lines(), c.frame);
    }
}

TEST(CoreEdges, OnEnableThatDeactivatesOrDestroysItsObject) {
    TypeRegistry::Get<Actor>();
    {
        Engine engine;
        HookLog::Clear();
        Actor::onEnable = [](Actor* a) { a->gameObject()->SetActive(false); };
        GameObject* o = GameObject::Create("O");
        o->AddComponent<Actor>();
        engine.Frame(1.0f / 60);
        EXPECT_EQ(HookLog::Lines(), (Lines{"O.Awake", "O.OnEnable", "O.OnDisable"})) << "no Start while inactive";
        HookLog::Clear();
        // The action was used up by the first OnEnable, so this time the object stays active.
        // Awake is not repeated, and the Start that was held back now runs in the frame.
        o->SetActive(true);
        engine.Frame(1.0f / 60);
        EXPECT_EQ(HookLog::Lines(), (Lines{"O.OnEnable", "O.Start"}));
    }
    {
        Engine engine;
        HookLog::Clear();
        Actor::onEnable = [](Actor* a) { Destroy(a->gameObject()); };
        GameObject* o = GameObject::Create("O");
        o->AddComponent<Actor>();
        Ref<GameObject> ref(o);
        engine.Frame(1.0f / 60);
        EXPECT_FALSE(ref);
        // Destroying from OnEnable is deferred as well: the object still gets its Start in that
        // frame, and is disabled and destroyed at the end of it.
        EXPECT_EQ(HookLog::Lines(), (Lines{"O.Awake", "O.OnEnable", "O.Start", "O.OnDisable", "O.OnDestroy"}));
    }
    {
        // A component removed in its own Awake is not enabled, whether added to a live object or woken with it.
        Engine engine;
        HookLog::Clear();
        Actor::onAwake = [](Actor* a) { Destroy(a); };
        GameObject* o = GameObject::Create("O");
        o->AddComponent<Actor>();
        // The slot has to be filled again, because the Actor on O used up the first action inside
        // AddComponent.
        Actor::onAwake = [](Actor* a) { Destroy(a); };
        GameObject* p = GameObject::Create("P");
        p->SetActive(false);
        p->AddComponent<Actor>();
        p->SetActive(true);
        engine.Frame(1.0f / 60);
        // There is no OnDisable for either, since neither was enabled. P's Awake comes from
        // SetActive(true), as the component was added while P was inactive. The objects themselves
        // stay; just their components are removed.
        EXPECT_EQ(HookLog::Lines(), (Lines{"O.Awake", "P.Awake", "O.OnDestroy", "P.OnDestroy"}));
        EXPECT_EQ(o->GetComponent<Actor>(), nullptr);
    }
    // The slots are static and outlive this test, so an action left behind would run in the first
    // Actor of a later one.
    Actor::onEnable = nullptr;
    Actor::onAwake = nullptr;
}

TEST(CoreEdges, SignalSurvivesListenersThatRemoveAddOrThrow) {
    Signal<int> signal;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference; the id is filled in
    // below, before the signal is raised.
    ListenerId second = 0;
    signal.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        signal.RemoveListener(second);  // removed before its turn: not called
        signal.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });  // from the next raise
    });
    second = signal.AddListener([&](int) { calls.push_back("second"); });
    signal.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    // The count covers the first listener and the late one it added; the second has been removed.
    EXPECT_EQ(signal.listenerCount(), 2);

    Signal<> throwing;
    int after = 0;
    ListenerId bad = throwing.AddListener([] { throw std::runtime_error("listener failed"); });
    throwing.AddListener([&after] { ++after; });
    // The exception passes through Invoke to the caller and the listener after it is not reached.
    // The total of 1 in after, following a second raise, proves both that and that the signal
    // still works once the bad listener is removed.
    EXPECT_THROW(throwing.Invoke(), std::runtime_error);
    throwing.RemoveListener(bad);
    throwing.Invoke();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(throwing.listenerCount(), 1);
}

// A listener held through a component: once the component's object is destroyed the signal skips it
// (even though its address may be reused) and drops it.
class Pinged : public Component {
    ENGINE_COMPONENT(Pinged)
public:
    int pings = 0;
    void Ping() { ++pings; }
};
ENGINE_DEFINE_TYPE(Pinged)

TEST(CoreEdges, SignalSkipsAndDropsAListenerWhoseComponentWasDestroyed) {
    Engine engine;
    Signal<> signal;
    Pinged* gone = GameObject::Create("Gone")->AddComponent<Pinged>();
    Pinged* kept = GameObject::Create("Kept")->AddComponent<Pinged>();
    // The receiver and the method together identify the listener, so no id has to be kept;
    // RemoveListener takes the same pair.
    signal.AddListener(gone, &Pinged::Ping);
    signal.AddListener(kept, &Pinged::Ping);
    Destroy(gone->gameObject());
    engine.Frame(1.0f / 60.0f);
    // The dead listener is already left out of the count before the signal has been raised again.
    EXPECT_EQ(signal.listenerCount(), 1);
    signal.Invoke();
    EXPECT_EQ(kept->pings, 1);
    // Removing by a pair whose receiver is gone finds nothing, and leaves the living listener alone.
    signal.RemoveListener(gone, &Pinged::Ping);
    signal.Invoke();
    EXPECT_EQ(kept->pings, 2);
}

// A log file that cannot be opened, or stops taking lines (a full disk: /dev/full), says so once on
// stderr and then drops lines instead of failing on every one.
TEST(FileLogSinkTest, AnUnwritableLogFileIsReportedOnce) {
    struct Row {
        std::string path;
        std::string reason;
        bool full = false;  // writes fail as on a full disk (the file may grow no more)
    };
    testing_support::TempDir dir;
    const std::string fifo = (dir.path() / "fifo.log").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A log already at the size limit the test sets below; the test's own captured output stays under it.
    constexpr rlim_t kLimit = 1 << 20;
    const std::string full = (dir.path() / "full.log").string();
    // The file holds exactly 1 << 20 = 1048576 bytes, the limit set below, so the first byte
    // appended to it already goes past the limit.
    dir.Write("full.log", std::string(kLimit, '.'));
    const Row rows[] = {{"/nonexistent-folder/game.log", "cannot open the log file '/nonexistent-folder/game.log'"},
                        // Neither holds the program at start: a FIFO nobody reads, a device.
                        {fifo, "cannot open the log file '" + fifo + "': it is not a regular file"},
                        {"/dev/full", "cannot open the log file '/dev/full': it is not a regular file"},
                        {full, "cannot write to the log file '" + full + "': File too large", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Capturing begins before the sink is made, so a message written while the file is being
        // opened is caught too.
        testing::internal::CaptureStderr();
        {
            engine::FileLogSink sink(row.path);
            rlimit before{};
            ::getrlimit(RLIMIT_FSIZE, &before);
            // Writing past the size limit raises SIGXFSZ, which by default ends the process.
            // Ignored, it lets the write fail with the "File too large" error that the last row
            // expects.
            void (*const oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
            if (row.full) {
                rlimit none = before;
                // The soft limit alone is lowered. The hard limit stays as it was, so the process
                // may raise the soft one again afterwards.
                none.rlim_cur = kLimit;
                ::setrlimit(RLIMIT_FSIZE, &none);
            }
            for (int i = 0; i < 3; ++i) sink.Write({engine::LogLevel::Info, "line " + std::to_string(i), ""});
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, oldHandler);
            EXPECT_FALSE(sink.isOpen());
            EXPECT_NE(sink.error().find(row.reason), std::string::npos) << sink.error();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // Three lines were written to the sink, so a count of one shows that the failure was
        // reported once and not for each line. The sink is already destroyed here, so anything its
        // destructor printed would count as well.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(row.reason), std::string::npos) << err;
    }
}

namespace {
// The log lives outside the engine because its last entries are written while the engine is being
// destroyed.
std::vector<std::string>& TeardownLog() {
    static std::vector<std::string> log;
    return log;
}
struct LoggingSystem : EngineSystem {
    explicit LoggingSystem(std::string n) : name(std::move(n)) {}
    ~LoggingSystem() override { TeardownLog().push_back(name + " gone"); }
    std::string name;
};
class TeardownWatcher : public Component {
    ENGINE_COMPONENT(TeardownWatcher)
public:
    void OnDestroy() override {
        // Asks the engine from within the hook, so the answer shows whether components can still
        // reach their systems while the objects are torn down.
        const bool systemLive = Engine::Get().FindSystem<LoggingSystem>() != nullptr;
        TeardownLog().push_back(std::string("object gone, systems ") + (systemLive ? "live" : "gone"));
    }
};
ENGINE_DEFINE_TYPE(TeardownWatcher)
}  // namespace

TEST(CoreEdges, TheEngineTearsItsSystemsDownAfterTheObjectsNewestFirst) {
    TeardownLog().clear();
    {
        Engine engine;
        engine.MakeSystem<LoggingSystem>("first");
        engine.MakeSystem<LoggingSystem>("second");
        GameObject::Create("Watcher")->AddComponent<TeardownWatcher>();
    }
    EXPECT_EQ(TeardownLog(), (std::vector<std::string>{"object gone, systems live", "second gone", "first gone"}));
}

namespace {
// Standard systems stay registered for the process: these two only record while a test asks them to.
bool gRecordStandard = false;
std::vector<std::string>& StandardLog() {
    static std::vector<std::string> log;
    return log;
}
struct RankedSystem : EngineSystem {
    explicit RankedSystem(std::string n) : name(std::move(n)) {}
    // The factories stay registered, so engines made by later tests create these systems too; the
    // flag keeps them out of the log then. ProgramSystem needs no such check, as this test alone
    // adds it.
    ~RankedSystem() override {
        if (gRecordStandard) StandardLog().push_back(name + " gone");
    }
    void BeginFrame(double, uint64_t) override {
        if (gRecordStandard) StandardLog().push_back(name + " frame");
    }
    std::string name;
};
struct ProgramSystem : EngineSystem {
    ~ProgramSystem() override { StandardLog().push_back("program's gone"); }
    void BeginFrame(double, uint64_t) override { StandardLog().push_back("program's frame"); }
};
std::unique_ptr<EngineSystem> MakeRank90() { return std::make_unique<RankedSystem>("rank 90"); }
std::unique_ptr<EngineSystem> MakeRank80() { return std::make_unique<RankedSystem>("rank 80"); }
}  // namespace

TEST(CoreEdges, EveryEngineMakesTheStandardSystemsFirstInRankOrderOnceEach) {
    // Registered in reverse and one twice, at ranks past the engine's own layers.
    EXPECT_TRUE(Engine::AddStandardSystem(90, MakeRank90));
    EXPECT_TRUE(Engine::AddStandardSystem(80, MakeRank80));
    // Repeating a registration with the same rank and function also returns true but adds nothing:
    // the expected log has a single rank 90 system.
    EXPECT_TRUE(Engine::AddStandardSystem(90, MakeRank90));
    StandardLog().clear();
    gRecordStandard = true;
    {
        Engine engine;
        engine.MakeSystem<ProgramSystem>();
        engine.Frame(1.0f / 60.0f);
    }
    // Cleared after the block has ended, so that the destructors run by the engine's teardown are
    // still recorded.
    gRecordStandard = false;
    // Frames run by rising rank, 80 before 90 despite the order of registration, and then the
    // program's own system. Teardown is the exact reverse, so a system can rely on those made
    // before it until it is gone.
    EXPECT_EQ(StandardLog(), (std::vector<std::string>{"rank 80 frame", "rank 90 frame", "program's frame",
                                                       "program's gone", "rank 90 gone", "rank 80 gone"}));
}
