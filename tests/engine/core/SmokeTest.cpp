/*
 * Quick end-to-end checks of the object system. The first takes one object from creation to
 * destruction and compares the whole hook log. The second reads a template from JSON, copies it
 * and checks a component field and a child's position in the copy.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "tests/support/HookRecorder.h"

using namespace engine;
using testing_support::HookLog;
using testing_support::HookRecorder;

TEST(Smoke, CreateFrameDestroy) {
    Engine engine;
    HookLog::Clear();
    GameObject* a = GameObject::Create("A");
    a->AddComponent<HookRecorder>()->recordFrames = false;
    engine.Frame(1.0f / 60);
    Ref<GameObject> ref(a);
    // Takes effect at the end of the next frame, which also runs the last two hooks; until then
    // the handle holds.
    Destroy(a);
    EXPECT_TRUE(ref);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    std::vector<std::string> expect{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy"};
    EXPECT_EQ(HookLog::Lines(), expect);
}

TEST(Smoke, TemplateCopy) {
    Engine engine;
    TypeRegistry::Get<HookRecorder>();
    auto c = ReadTemplateText(R"({"name":"Root","components":[{"type":"HookRecorder","label":"x"}],
        "children":[{"name":"Kid","transform":{"position":[1,2,3]}}]})", "t.json");
    GameObject* copy = Instantiate(c->Roots()[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<HookRecorder>()->label, "x");
    EXPECT_EQ(copy->FindChild("Kid")->transform()->position().y, 2.0f);
}
