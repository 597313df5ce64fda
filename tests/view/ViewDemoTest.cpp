// The demo scene: panels opened, stacked and closed by the demo's own controller, headless, by clicking
// their buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/AssetsDir.h"
#include "view/VL_Controller.h"
#include "view/ViewTypes.h"
#include "view/demo/ViewDemo.h"

namespace {

using Lines = std::vector<std::string>;

std::filesystem::path AssetsRoot() { return testing_support::AssetsDir(); }

// Registering the component types comes first in the constructor, so they are known before a test
// reads a scene. Member order matters too: logs is declared before engine and so outlives it,
// while ui comes after engine and is destroyed before it.
class ViewDemoTest : public ::testing::Test {
protected:
    ViewDemoTest() : engine(engine::EngineConfig{.assetsRoot = AssetsRoot().string()}) {
        RegisterViewTypes();
        engine::RegisterUiTypes();
        RegisterViewDemoTypes();
        engine.AddSystem(&ui);
    }
    // Since ui dies before engine, it is taken out here, while both are still alive.
    ~ViewDemoTest() override {
        engine.RemoveSystem(&ui);
    }
    void Step() { engine.Frame(1.0f / 60.0f); }
    // Gives nullptr when no ViewDemo object exists; Click, Title and the pool check use the result
    // unchecked.
    static VL_Controller* Controller() {
        engine::GameObject* boot = engine::GameObject::Find("ViewDemo");
        return boot ? boot->GetComponent<ViewDemoBoot>()->controller() : nullptr;
    }
    // A failed ASSERT_NE leaves only this helper, not the calling test. The frame after the click
    // lets a panel destroyed by it leave the canvas, since removal happens at the end of the
    // frame.
    void Click(const std::string& panel, const char* button) {
        VL_AbstractView* view = Controller()->GetView<VL_AbstractView>(panel);
        ASSERT_NE(view, nullptr) << panel;
        view->gameObject()->FindChild(button)->GetComponent<engine::Button>()->Click();
        Step();
    }
    // Child order is stacking order, with the topmost panel last.
    Lines Panels() const {
        Lines out;
        for (const auto& c : engine::GameObject::Find("Canvas")->children()) out.push_back(c->name());
        return out;
    }
    std::string Title(const std::string& panel) const {
        VL_AbstractView* view = Controller()->GetView<VL_AbstractView>(panel);
        return view->gameObject()->FindChild("Title")->GetComponent<engine::Text>()->text();
    }

    engine::CaptureLogSink logs;
    engine::Engine engine;
    engine::UiSystem ui;
};

TEST_F(ViewDemoTest, PanelsStackAndCloseThroughTheDemoController) {
    const auto file = AssetsRoot() / "Scenes/ViewDemo.json";
    engine.ReplaceActiveScene(engine::ReadSceneFile(file, "Scenes/ViewDemo.json"));
    Step();
    // Stops the test here, because the steps below dereference the controller.
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Panels(), (Lines{"DemoPanelA"}));
    EXPECT_EQ(Title("DemoPanelA"), "DemoPanelA #1");

    Click("DemoPanelA", "NextBtn");  // B over A
    EXPECT_EQ(Panels(), (Lines{"DemoPanelA", "DemoPanelB"}));
    Click("DemoPanelB", "NextBtn");  // A again: reused and put back on top
    EXPECT_EQ(Panels(), (Lines{"DemoPanelB", "DemoPanelA"}));
    // Three openings have happened by now, yet the title says #2: B's opening is not counted in
    // A's number.
    EXPECT_EQ(Title("DemoPanelA"), "DemoPanelA #2");

    Click("DemoPanelA", "CloseBtn");  // destroyed on close, as every panel of this configuration
    EXPECT_EQ(Panels(), (Lines{"DemoPanelB"}));
    Click("DemoPanelB", "CloseBtn");
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(Controller()->ViewPool().empty());
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
