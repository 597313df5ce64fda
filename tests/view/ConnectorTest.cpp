// The connector: module order, pausing and resuming the open and close dispatches, destruction.
#include <gtest/gtest.h>

#include "tests/view/ViewTestSupport.h"

namespace view_test {
namespace {

using engine::LogLevel;
using RunType = VL_ModuleConnector::RunType;

class ConnectorTest : public ViewTest {
protected:
    void SetUp() override {
        // Registered as once, so that closing also destroys the view and the destroy hooks can be
        // checked.
        config->Add("Ordered", Load("Views/Ordered"), /*isOnce=*/true);
        config->Add("PauseOpen", Load("Views/PauseOpen"));
        config->Add("PauseClose", Load("Views/PauseClose"));
        // The same template under a second name, so a paused close can be tested both for a view
        // that is kept and for one that is destroyed.
        config->Add("OncePauseClose", Load("Views/PauseClose"), /*isOnce=*/true);
        MakeController(config);
    }
    // Finds a module by its label, or gives null when none matches. The cast requires that the
    // view is a VL_ModuleConnector.
    RecModule* Module(VL_AbstractView* view, const std::string& label) {
        for (RecModule* m : static_cast<VL_ModuleConnector*>(view)->GetViewModuleList<RecModule>())
            if (m->label == label) return m;
        return nullptr;
    }
};

TEST_F(ConnectorTest, ModulesGetEveryHookInPriorityOrder) {
    VL_AbstractView* view = controller->OpenView("Ordered");
    view->CloseView();
    Step();
    // Each phase runs through all modules before the next begins: p3.Init comes before p1.Open.
    EXPECT_EQ(Calls(), (Lines{"p1.Init", "p2.Init", "p3.Init", "p1.Open", "p2.Open", "p3.Open", "p1.Close",
                              "p2.Close", "p3.Close", "p1.Destroy", "p2.Destroy", "p3.Destroy"}));
}

TEST_F(ConnectorTest, EveryModuleKnowsItsConnectorBeforeTheFirstHook) {
    std::vector<bool> seen;
    VL_AbstractView* view = controller->OpenView("Ordered");
    for (RecModule* m : static_cast<VL_ModuleConnector*>(view)->GetViewModuleList<RecModule>())
        seen.push_back(m->ViewConnector.Get() == view);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
}

TEST_F(ConnectorTest, PausedOpenGoesOnOnlyWhenTheActionRuns) {
    VL_AbstractView* view = controller->OpenView("PauseOpen");
    auto* connector = static_cast<VL_ModuleConnector*>(view);
    // m1 pauses during its own open hook. All inits are done by then, and m2 and m3 wait for their
    // open.
    EXPECT_EQ(Calls(), (Lines{"m1.Init", "m2.Init", "m3.Init", "m1.Open"}));
    EXPECT_TRUE(connector->IsAwait());
    EXPECT_TRUE(view->isOpen);

    std::function<void()> resume = Module(view, "m1")->resume;
    resume();
    EXPECT_EQ(Calls(), (Lines{"m1.Init", "m2.Init", "m3.Init", "m1.Open", "m2.Open", "m3.Open"}));
    resume();  // a second run does nothing
    connector->Continue();
    EXPECT_EQ(Calls().size(), 6u);
    // The type of the last pause stays readable after the dispatch has ended; the zero count is
    // what shows that nothing is waiting.
    EXPECT_EQ(connector->AwaitType(), RunType::OnOpen);
    EXPECT_EQ(connector->AwaitCount(), 0);
}

TEST_F(ConnectorTest, ReopeningAPausedOpenResumesAfterTheModuleThatPaused) {
    controller->OpenView("PauseOpen");
    Calls().clear();
    controller->OpenView("PauseOpen");
    // m1.Open is not repeated: the second OpenView acts as the resume and goes on with m2.
    EXPECT_EQ(Calls(), (Lines{"m2.Open", "m3.Open"}));
}

TEST_F(ConnectorTest, CloseDuringAPausedOpenRestartsAtTheFirstModule) {
    VL_AbstractView* view = controller->OpenView("PauseOpen");
    std::function<void()> openResume = Module(view, "m1")->resume;
    Calls().clear();
    view->CloseView();
    // The close starts from m1 and does not take over the position of the paused open, so m2 and
    // m3 are closed without having been opened.
    EXPECT_EQ(Calls(), (Lines{"m1.Close", "m2.Close", "m3.Close"}));
    EXPECT_FALSE(view->gameObject()->activeSelf());
    openResume();  // the dropped open does not come back
    EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(ConnectorTest, PausedCloseKeepsTheViewShownUntilTheActionRuns) {
    VL_AbstractView* view = controller->OpenView("PauseClose");
    view->CloseView();
    EXPECT_FALSE(view->isOpen);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    view->CloseView();  // only the notice
    EXPECT_EQ(Messages(LogLevel::Info), (Lines{"PauseClose view is Closed"}));
    EXPECT_EQ(Calls(), (Lines{"m1.Init", "m2.Init", "m1.Open", "m2.Open", "m1.Close"}));

    Module(view, "m1")->resume();
    EXPECT_EQ(Calls().back(), "m2.Close");
    EXPECT_FALSE(view->gameObject()->activeSelf());
    // Once the close completes, the hidden view is first among its siblings.
    EXPECT_EQ(view->gameObject()->siblingIndex(), 0);
}

TEST_F(ConnectorTest, PausedCloseOfAOnceViewEndsInDestruction) {
    // A Ref reads as null once the view is destroyed, which a raw pointer could not show.
    engine::Ref<VL_AbstractView> view(controller->OpenView("OncePauseClose"));
    view->CloseView();
    Step();
    ASSERT_TRUE(view.Get());  // still shown, still in the pool
    EXPECT_TRUE(controller->ContainsKeyView("OncePauseClose"));
    Module(view.Get(), "m1")->resume();
    EXPECT_FALSE(controller->ContainsKeyView("OncePauseClose"));
    // The view leaves the pool as soon as the close completes, but the object itself goes only at
    // the end of the frame.
    Step();
    EXPECT_FALSE(view.Get());
    EXPECT_EQ(config->removed, (Lines{"OncePauseClose"}));
}

TEST_F(ConnectorTest, ReopeningAPausedCloseStartsTheOpenAtTheFirstModule) {
    VL_AbstractView* view = controller->OpenView("PauseClose");
    view->CloseView();
    std::function<void()> closeResume = Module(view, "m1")->resume;

    // Still active, so it is no closed instance: without singe a new one is made.
    VL_AbstractView* other = controller->OpenView("PauseClose", false);
    EXPECT_NE(other, view);
    // The extra instance is a once view even though its table entry was added without isOnce.
    EXPECT_TRUE(other->isOnce);

    Calls().clear();
    EXPECT_EQ(controller->OpenView("PauseClose"), view);
    // The open starts again at m1, even though m2 never got its close.
    EXPECT_EQ(Calls(), (Lines{"m1.Open", "m2.Open"}));
    closeResume();  // the dropped close does not come back
    EXPECT_TRUE(view->isOpen);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(ConnectorTest, AwaitDuringInitDoesNotPause) {
    config->Add("InitAwait", TemplateFromText(R"({"name": "InitAwait", "rect": {}, "components": [
        {"type": "VL_ModuleConnector"}, {"type": "RecModule", "label": "a", "awaitOnInit": true},
        {"type": "RecModule", "label": "b"}]})"));
    VL_AbstractView* view = controller->OpenView("InitAwait");
    EXPECT_EQ(Calls(), (Lines{"a.Init", "b.Init", "a.Open", "b.Open"}));
    Module(view, "a")->resume();  // the open already ran to its end: nothing is paused
    EXPECT_EQ(Calls().size(), 4u);
}

TEST_F(ConnectorTest, AnActionOutlivingItsViewDoesNothing) {
    VL_AbstractView* view = controller->OpenView("OncePauseClose");
    view->CloseView();
    // Copied out while the module still exists, because ClearAll and Step destroy the module that
    // holds it.
    std::function<void()> resume = Module(view, "m1")->resume;
    controller->ClearAll();
    Step();
    // Cleared after the Step, so hooks that ran during destruction do not count against the late
    // action.
    Calls().clear();
    resume();
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace view_test
