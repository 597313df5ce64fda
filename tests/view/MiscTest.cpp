// Small framework pieces: the singleton component base and a module's need for a connector.
#include <gtest/gtest.h>

#include "engine/core/Describe.h"
#include "tests/view/ViewTestSupport.h"
#include "view/SingletonTemplate.h"

namespace view_test {
namespace {

// Passes itself to the base as template argument, which is how Instance() can return a SoundBox
// and name a new object after it.
class SoundBox : public SingletonTemplate<SoundBox> {
    ENGINE_COMPONENT(SoundBox)
};
ENGINE_DEFINE_TYPE(SoundBox)

TEST_F(ViewTest, SingletonFindsALiveInstanceOrMakesOneNamedAfterItsClass) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    // Placed by hand, so Instance() has to find this component instead of making a second one.
    SoundBox* placed = holder->AddComponent<SoundBox>();
    EXPECT_EQ(SoundBox::Instance(), placed);

    engine::Destroy(holder);
    // The old instance is gone only after this frame; the next Instance() call then has to create
    // one.
    Step();
    SoundBox* made = SoundBox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "SoundBox");
    EXPECT_EQ(SoundBox::Instance(), made);
}

// Adding the module alone is enough: the connector it depends on comes with it.
TEST_F(ViewTest, AModuleOnABareObjectGetsAConnector) {
    engine::GameObject* object = engine::GameObject::Create("Bare", canvas, true);
    object->AddComponent<RecModule>();
    EXPECT_NE(object->GetComponent<VL_ModuleConnector>(), nullptr);
}

TEST_F(ViewTest, ASecondViewOnOneObjectIsRefused) {
    engine::GameObject* object = engine::GameObject::Create("Twice", canvas, true);
    VL_ModuleConnector* first = object->AddComponent<VL_ModuleConnector>();
    object->AddComponent<PlainView>();
    // The refused view is checked for after a frame. Collecting by the abstract base then counts
    // views of either class, and only the first may remain.
    Step();
    std::vector<VL_AbstractView*> views;
    object->GetComponents(views);
    EXPECT_EQ(views, (std::vector<VL_AbstractView*>{first}));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "an object carries one view only"), 1);
}

}  // namespace
}  // namespace view_test
