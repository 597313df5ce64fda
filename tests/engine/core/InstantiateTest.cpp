// Copies of templates and live objects: fresh components, copied fields, redirected references.
#include <gtest/gtest.h>

#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TempDir.h"

using namespace engine;
using testing_support::HookLog;

namespace {

// A plain struct, not a component. It puts a reference inside a list element, so copying has to
// reach into nested values to redirect it.
struct Link {
    Ref<GameObject> target;
    float weight = 0;
    static void Describe(Fields& f) {
        f.Field("target", &Link::target);
        f.Field("weight", &Link::weight);
    }
};

class Linker : public Component {
    ENGINE_COMPONENT(Linker)
public:
    Ref<GameObject> self;
    Ref<GameObject> child;
    Ref<GameObject> outside;
    Ref<Linker> peer;
    std::vector<Link> links;
    int runtimeCounter = 7;  // not described: run-time state
    // A copy receives the fields listed here, with their references redirected. A member left out
    // keeps the value of its initialiser.
    static void Describe(Fields& f) {
        f.Field("self", &Linker::self);
        f.Field("child", &Linker::child);
        f.Field("outside", &Linker::outside);
        f.Field("peer", &Linker::peer);
        f.Field("links", &Linker::links);
    }
};
ENGINE_DEFINE_TYPE(Linker)

}  // namespace

TEST(Instantiate, RedirectsInsideReferencesKeepsOutsideOnesAndResetsRuntimeState) {
    Engine engine;
    TypeRegistry::Get<Linker>();
    GameObject* outside = GameObject::Create("Outside");
    // One name serves two kinds of reference: "Kid" gives the object itself for child and the
    // Linker on that object for peer, depending on the field's type.
    auto tpl = ReadTemplateText(R"({"name": "Root", "components": [{"type": "Linker",
        "self": {"ref": ""}, "child": {"ref": "Kid"}, "peer": {"ref": "Kid"},
        "links": [{"target": {"ref": "Kid"}, "weight": 2}]}],
      "children": [{"name": "Kid", "components": [{"type": "Linker"}]}]})", "t.json");
    GameObject* original = tpl->roots()[0].get();
    auto* origLinker = original->GetComponent<Linker>();
    // Set in code because the target is a live object that does not belong to the template.
    origLinker->outside = outside;
    // Differs from the initial 7, so a copied counter would show up as 99.
    origLinker->runtimeCounter = 99;

    GameObject* copy = Instantiate(original);
    auto* l = copy->GetComponent<Linker>();
    GameObject* kid = copy->FindChild("Kid");
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(l->self.Get(), copy);
    EXPECT_EQ(l->child.Get(), kid);
    // The reference must lead to the component on the copied Kid, not to the one in the template.
    EXPECT_EQ(l->peer.Get(), kid->GetComponent<Linker>());
    ASSERT_EQ(l->links.size(), 1u);
    EXPECT_EQ(l->links[0].target.Get(), kid);
    EXPECT_EQ(l->links[0].weight, 2.0f);
    // Outside is not among the copied objects, so there is nothing to redirect to and the
    // reference stays as it was.
    EXPECT_EQ(l->outside.Get(), outside);
    EXPECT_EQ(l->runtimeCounter, 7);
    // The template itself is untouched and inert.
    EXPECT_EQ(origLinker->child.Get(), original->FindChild("Kid"));
    EXPECT_TRUE(original->isTemplate());
    EXPECT_FALSE(copy->isTemplate());
}

TEST(Instantiate, KeepsLocalPlacementUnderParentAndRunsHooksInsideTheCall) {
    Engine engine;
    TypeRegistry::Get<testing_support::HookRecorder>();
    HookLog::Clear();
    auto tpl = ReadTemplateText(R"({"name": "Piece", "transform": {"position": [1, 0, 0]},
        "components": [{"type": "HookRecorder", "recordFrames": false}]})", "t.json");
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(tpl->roots()[0].get(), parent->transform());
    EXPECT_EQ(copy->name(), "Piece") << "a copy keeps its original's name";
    // The local position {1, 0, 0} is kept and the parent stands at x = 10, so the world position
    // is 11.
    EXPECT_EQ(copy->transform()->position(), glm::vec3(11, 0, 0));
    // No frame has run, so both hooks must have been called before Instantiate returned.
    EXPECT_EQ(HookLog::Lines(), (std::vector<std::string>{"Piece.Awake", "Piece.OnEnable"}));

    GameObject* atRoot = Instantiate(tpl->roots()[0].get());
    EXPECT_EQ(atRoot->transform()->position(), glm::vec3(1, 0, 0));
}

TEST(Resources, CachesTemplatesReleasesUnusedAndLoadsFoldersInNameOrder) {
    testing_support::TempDir dir;
    // B is written before A, so a listing in creation order would fail the name order check below.
    dir.Write("Prefabs/Food/B.json", R"({"name": "B"})");
    dir.Write("Prefabs/Food/A.json", R"({"name": "A"})");
    dir.Write("Prefabs/Holder.json", R"({"name": "Holder", "children": [{"template": "Prefabs/Food/A", "name": "Inner"}]})");
    Engine engine(EngineConfig{.assetsRoot = dir.path().string()});

    Prefab a1 = Resources::Load("Prefabs/Food/A");
    Prefab a2 = Resources::Load("Prefabs/Food/A");
    // Equality here means that both handles lead to the same cached template, so the second load
    // did not build another.
    EXPECT_TRUE(a1 == a2);
    auto all = Resources::LoadAll("Prefabs/Food");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].root()->name(), "A");
    EXPECT_EQ(all[1].root()->name(), "B");
    // These handles keep both templates in use. B can be released only once they are gone.
    all.clear();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1) << "B is held by nobody; A is held by a1 and a2";
    EXPECT_TRUE(engine.assets().IsCached("Prefabs/Food/A"));
    a1 = {};
    a2 = {};
    // Holder builds its child Inner from the template A, so loading it draws on A as well.
    Prefab holder = Resources::Load("Prefabs/Holder");
    ASSERT_TRUE(holder);
    EXPECT_NE(holder.root()->FindChild("Inner"), nullptr);
    holder = {};
    Resources::UnloadUnusedAssets();
    // With no handles left, a single call must have released Holder and also the A it was built
    // from.
    EXPECT_EQ(engine.assets().cachedCount(), 0u);
}
