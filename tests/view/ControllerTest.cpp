// The controller: opening, reuse, the once flag, closing walks, stacking, caching and configuration.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/view/ViewTestSupport.h"

namespace view_test {
namespace {

using engine::LogLevel;

// Fixture whose tests build a controller over the four tables set up below, drive it by table name
// and compare what they observe: the recorded hook lines from Calls(), the canvas children from
// ChildNames() and the pool. Closing takes effect inside the call, but a destroyed view is gone
// only after a frame, so tests that expect destruction run Step() first.
class ControllerTest : public ViewTest {
protected:
    // The entries are in place before a test body hands the config to MakeController. A and OnceA
    // load the same template, so they differ only in table name and once flag.
    void SetUp() override {
        config->Add("A", Load("Views/A"));
        config->Add("B", Load("Views/B"));
        config->Add("OnceA", Load("Views/A"), /*isOnce=*/true);
        config->Add("Plain", Load("Views/Plain"));
    }
    // A Ref reads as null once its object is destroyed, while a raw pointer would dangle. Tests
    // therefore take the Ref before the step that destroys the view.
    bool Gone(const engine::Ref<VL_AbstractView>& v) const { return !v.Get(); }
};

// The pool stays at two entries after three openings. The canvas goes from A, B to B, A, since the
// last child is the one on top.
TEST_F(ControllerTest, OpeningTwiceWithSingeReusesTheInstanceAndPutsItOnTop) {
    VL_Controller& c = MakeController(config);
    VL_AbstractView* first = c.OpenView("A");
    c.OpenView("B");
    VL_AbstractView* again = c.OpenView("A");
    EXPECT_EQ(first, again);
    EXPECT_EQ(c.ViewPool().size(), 2u);
    // The last opening adds A.Open without another A.Init, which tells a reused instance from a
    // new one.
    EXPECT_EQ(Calls(), (Lines{"A.Init", "A.Open", "B.Init", "B.Open", "A.Open"}));
    EXPECT_EQ(ChildNames(), (Lines{"B", "A"}));
}

// Passing false while the first instance is still open creates a second one and marks it once. Its
// close then ends in destruction, although the entry for A is not a once entry.
TEST_F(ControllerTest, OpeningWithoutSingeMakesASecondInstanceThatIsThrownAwayOnClose) {
    VL_Controller& c = MakeController(config);
    VL_AbstractView* first = c.OpenView("A", false);
    VL_AbstractView* second = c.OpenView("A", false);
    ASSERT_NE(first, second);
    EXPECT_FALSE(first->isOnce);   // as the entry says
    EXPECT_TRUE(second->isOnce);   // a further instance, whatever the entry says
    // The Ref has to exist before the close, because the raw pointer may not be read after Step().
    engine::Ref<VL_AbstractView> secondRef(second);

    second->CloseView();
    // The pool entry and the notice to the config are settled inside CloseView, before any frame
    // has run. Only the destruction waits for Step().
    EXPECT_EQ(c.ViewPool().size(), 1u);
    EXPECT_EQ(config->removed, (Lines{"A"}));
    Step();
    EXPECT_TRUE(Gone(secondRef));
    EXPECT_TRUE(first->isOpen);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // A.Close and A.Destroy both belong to the second instance; the first one stays open
    // throughout.
    EXPECT_EQ(Calls(), (Lines{"A.Init", "A.Open", "A.Init", "A.Open", "A.Close", "A.Destroy"}));
}

// A view that is not once keeps its pool entry when closed: its object is deactivated and moved to
// the first child position, and the next opening picks it up again.
TEST_F(ControllerTest, ClosedViewIsHiddenAtTheBottomAndReusedWithoutInit) {
    VL_Controller& c = MakeController(config);
    c.OpenView("B");
    VL_AbstractView* a = c.OpenView("A");
    c.CloseView("A");
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(ChildNames(), (Lines{"A", "B"}));
    // A false argument makes a new instance only while the existing one is open. Here A is closed
    // at the start of each pass, so both values return the same pointer.
    for (bool singe : {false, true}) {
        EXPECT_EQ(c.OpenView("A", singe), a);
        c.CloseView("A");
    }
    EXPECT_EQ(Calls(), (Lines{"B.Init", "B.Open", "A.Init", "A.Open", "A.Close", "A.Open", "A.Close", "A.Open",
                              "A.Close"}));
}

// With two open instances of one table, closing by name stops at the one opened first. A second
// call would be needed to reach the newer one.
TEST_F(ControllerTest, CloseViewByTableClosesOnlyTheOlderOpenInstance) {
    VL_Controller& c = MakeController(config);
    VL_AbstractView* older = c.OpenView("A", false);
    VL_AbstractView* newer = c.OpenView("A", false);
    c.CloseView("A");
    EXPECT_FALSE(older->isOpen);
    EXPECT_TRUE(newer->isOpen);
    c.CloseView("Nothing");  // no open instance: nothing
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(ControllerTest, OpenViewAndCloseOther) {
    VL_Controller& c = MakeController(config);
    VL_AbstractView* a = c.OpenView("A");
    // Without a table nothing is opened and nothing is closed either, so a caller cannot use this
    // call to close everything.
    EXPECT_EQ(c.OpenViewAndCloseOther(std::nullopt), nullptr);
    EXPECT_TRUE(a->isOpen);

    VL_AbstractView* b = c.OpenViewAndCloseOther("B");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->isOpen);
    EXPECT_TRUE(b->isOpen);
    EXPECT_EQ(b->VIEWTABLE, "B");
}

// Each close of a once-view takes its entry out of the pool while the walk goes on.
struct CloseWalkCase {
    // Becomes the last part of the generated test name, so it may hold only characters that gtest
    // accepts there, without spaces or dashes.
    const char* name;
    // The walk under test, called once on a controller whose pool holds three open OnceA
    // instances.
    std::function<void(VL_Controller&)> closeAll;
};

class ControllerCloseWalk : public ControllerTest, public ::testing::WithParamInterface<CloseWalkCase> {};

// Three entries are enough to expose a walk that steps an index over the shrinking pool: removing
// entry 0 moves entry 1 into its place, and going on to index 1 would skip it. Both walks must
// reach all three.
TEST_P(ControllerCloseWalk, ClosesEveryOnceView) {
    VL_Controller& c = MakeController(config);
    std::vector<engine::Ref<VL_AbstractView>> views;
    // The false argument forces a new instance each time; with reuse the loop would leave one view
    // in the pool. Refs are kept because the views are checked after their destruction.
    for (int i = 0; i < 3; ++i) views.emplace_back(c.OpenView("OnceA", false));
    GetParam().closeAll(c);
    EXPECT_TRUE(c.ViewPool().empty());
    // The config is told once per closed instance, not once per table.
    EXPECT_EQ(config->removed, (Lines{"OnceA", "OnceA", "OnceA"}));
    Step();
    for (const auto& v : views) EXPECT_TRUE(Gone(v));
}

// The lambdas give both walks one signature, since CloseTableViews needs a table name and
// CloseAllView takes nothing.
INSTANTIATE_TEST_SUITE_P(
    Walks, ControllerCloseWalk,
    ::testing::Values(CloseWalkCase{"CloseAllView", [](VL_Controller& c) { c.CloseAllView(); }},
                      CloseWalkCase{"CloseTableViews", [](VL_Controller& c) { c.CloseTableViews("OnceA"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk selects by table and does not skip views that are already closed. The closed A answers
// with the notice, and the call without a table adds no further line.
TEST_F(ControllerTest, CloseTableViewsAlsoVisitsClosedInstancesWithANotice) {
    VL_Controller& c = MakeController(config);
    c.OpenView("A");
    c.CloseView("A");
    c.OpenView("B");
    c.CloseTableViews("A");
    c.CloseTableViews(std::nullopt);
    EXPECT_EQ(Messages(LogLevel::Info), (Lines{"A view is Closed"}));
}

// Where the second of two opened views lands.
struct StackCase {
    const char* name;
    // Sort orders passed when opening A and then B.
    int firstOrder, secondOrder;
    Lines expected;  // canvas children after the second opening
};

class ControllerStacking : public ControllerTest, public ::testing::WithParamInterface<StackCase> {};

// With orders 5 and 0, B may not cover A and lands just below it. With 0 and 0, or 0 and 5, B goes
// on top. Plain and Decor stay at the bottom in each case.
TEST_P(ControllerStacking, OrdersByTheSortOrder) {
    VL_Controller& c = MakeController(config);
    // Children that never stop the walk: a plain object and a hidden view with a huge order.
    engine::GameObject::Create("Decor", canvas, true);
    // If hidden views took part in the comparison, the order of 1000 would keep A and B below this
    // one.
    VL_AbstractView* hidden = c.OpenView("Plain", 1000);
    // The close moves Plain to the first position, in front of Decor, which is why the expected
    // lists begin with Plain, Decor.
    hidden->CloseView();
    c.OpenView("A", GetParam().firstOrder);
    c.OpenView("B", GetParam().secondOrder);
    EXPECT_EQ(ChildNames(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, ControllerStacking,
                         ::testing::Values(StackCase{"HigherFirstStaysAbove", 5, 0, {"Plain", "Decor", "B", "A"}},
                                           StackCase{"EqualOrdersLatestOnTop", 0, 0, {"Plain", "Decor", "A", "B"}},
                                           StackCase{"HigherSecondGoesOnTop", 0, 5, {"Plain", "Decor", "A", "B"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before the last opening the children are A with order 1 and Plain with order 9. B with order 1
// may not go above Plain but may go above its equal A, so it lands between them.
TEST_F(ControllerTest, StacksDirectlyAboveTheHighestLowerOrEqualOrder) {
    VL_Controller& c = MakeController(config);
    c.OpenView("A", 1);
    c.OpenView("Plain", 9);
    c.OpenView("B", 1);  // above A, below Plain
    EXPECT_EQ(ChildNames(), (Lines{"A", "B", "Plain"}));
}

// Caching runs before the default table is opened, so B takes pool slot 0 and A slot 1. The
// unknown table "Missing" is passed over without a log line.
TEST_F(ControllerTest, InstallationCachesWhatItCanAndOpensTheDefault) {
    // Both settings must be made before MakeController, because they are read while the config is
    // installed.
    config->cacheTables = {"Missing", "B"};
    config->defaultTable = "A";
    VL_Controller& c = MakeController(config);
    ASSERT_EQ(c.ViewPool().size(), 2u);
    VL_AbstractView* cached = c.ViewPool()[0].Get();
    EXPECT_EQ(cached->VIEWTABLE, "B");
    EXPECT_FALSE(cached->gameObject()->activeSelf());
    EXPECT_FALSE(cached->isOpen);
    EXPECT_TRUE(c.ViewPool()[1]->isOpen);
    EXPECT_TRUE(logs.lines.empty());
    // The cached instance is reused by the next opening.
    EXPECT_EQ(c.OpenView("B"), cached);
    // Caching runs Init but not Open. B.Open comes only with the explicit opening, and no second
    // B.Init goes with it.
    EXPECT_EQ(Calls(), (Lines{"B.Init", "A.Init", "A.Open", "B.Open"}));
}

// The config is still initialised once even though there is no default table to open.
TEST_F(ControllerTest, EmptyDefaultTableOpensNothing) {
    VL_Controller& c = MakeController(config);
    EXPECT_TRUE(c.ViewPool().empty());
    EXPECT_EQ(config->inits, 1);
}

// A failed opening returns null and leaves the pool as it was, with A still in it. The message is
// logged as information, not as an error.
TEST_F(ControllerTest, UnknownTableLogsInYellowAndOpensNothing) {
    VL_Controller& c = MakeController(config);
    c.OpenView("A");
    EXPECT_EQ(c.OpenView("Nope"), nullptr);
    EXPECT_EQ(c.ViewPool().size(), 1u);
    EXPECT_EQ(Messages(LogLevel::Info), (Lines{"<color=yellow>VL_Controller : 打开view失败，未找到指定table --- Nope</color>"}));
}

// The pool is empty as soon as ClearAll returns, while the view objects go with the next frame.
// Cleanup placed in a close hook does not run on this path, and the config gets no removal notice.
TEST_F(ControllerTest, ClearAllRunsNoCloseHooksButDestructionStillHappens) {
    VL_Controller& c = MakeController(config);
    c.OpenView("A");
    c.OpenView("B");
    c.ClearAll();
    EXPECT_TRUE(c.ViewPool().empty());
    EXPECT_TRUE(config->removed.empty());
    Step();
    EXPECT_EQ(Calls(), (Lines{"A.Init", "A.Open", "B.Init", "B.Open", "A.Destroy", "B.Destroy"}));
    EXPECT_TRUE(canvas->children().empty());
}

// A null config must be refused before anything is torn down, so the old config and the open A
// survive the first call. A valid one disposes the old config, drops its views and opens its own
// default table.
TEST_F(ControllerTest, ResetConfigRefusesNullAndReplacesOtherwise) {
    VL_Controller& c = MakeController(config);
    VL_AbstractView* a = c.OpenView("A");
    c.ResetConfig(nullptr);
    EXPECT_EQ(Messages(LogLevel::Error), (Lines{"VelorinView Init error, Config is Null"}));
    EXPECT_EQ(c.Config(), config.get());
    EXPECT_TRUE(a->isOpen);

    auto next = std::make_shared<TestConfig>();
    next->Add("B", Load("Views/B"));
    next->defaultTable = "B";
    c.ResetConfig(next);
    EXPECT_EQ(config->disposes, 1);
    EXPECT_EQ(next->inits, 1);
    ASSERT_EQ(c.ViewPool().size(), 1u);
    EXPECT_EQ(c.ViewPool()[0]->VIEWTABLE, "B");
    EXPECT_EQ(c.OpenView("A"), nullptr);  // the new configuration does not know it
    Step();
    // A.Destroy comes last because destruction waits for the frame, so the new B opens while the
    // old A object still exists. There is no A.Close, just as with ClearAll.
    EXPECT_EQ(Calls(), (Lines{"A.Init", "A.Open", "B.Init", "B.Open", "A.Destroy"}));
}

// A is not a once entry, so an ordinary close would hide and keep it. DestroyView takes it out of
// the pool at once, and its object is gone after the frame.
TEST_F(ControllerTest, DestroyViewMakesTheCloseEndInDestruction) {
    VL_Controller& c = MakeController(config);
    engine::Ref<VL_AbstractView> a(c.OpenView("A"));
    c.DestroyView("A");
    EXPECT_FALSE(c.ContainsKeyView("A"));
    Step();
    EXPECT_TRUE(Gone(a));
    c.DestroyView("A");  // nothing open: nothing
}

// A table without an instance gives null, but an instance of another class throws, so callers can
// tell the two apart. Asking a view that is no VL_ModuleConnector for a module throws as well.
TEST_F(ControllerTest, GetViewChecksTheTypeOfTheFirstInstanceOnly) {
    VL_Controller& c = MakeController(config);
    EXPECT_EQ(c.GetView<PlainView>("Plain"), nullptr);
    c.OpenView("Plain");
    EXPECT_NE(c.GetView<PlainView>("Plain"), nullptr);
    EXPECT_THROW(c.GetView<VL_ModuleConnector>("Plain"), VL_TypeMismatchError);
    EXPECT_THROW(c.GetViewModule<RecModule>("Plain"), VL_TypeMismatchError);
}

// A module of a derived class does not satisfy a lookup for its base. The Child view holds only a
// RecModuleChild, so asking it for RecModule gives null while asking for the derived class
// succeeds.
TEST_F(ControllerTest, GetViewModuleMatchesTheExactClassOnTheFirstInstance) {
    config->Add("Modules", Load("Views/Modules"));
    config->Add("Child", TemplateFromText(R"({"name": "Child", "rect": {}, "components": [
        {"type": "VL_ModuleConnector"}, {"type": "RecModuleChild", "label": "only"}]})"));
    VL_Controller& c = MakeController(config);
    c.OpenView("Modules");
    c.OpenView("Child");
    auto* first = c.GetViewModule<RecModule>("Modules");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label, "first");  // the subclass module sorts before it but does not match
    EXPECT_EQ(c.GetViewModule<RecModule>("Child"), nullptr);
    EXPECT_EQ(c.GetViewModule<RecModuleChild>("Child")->label, "only");
    EXPECT_EQ(c.GetViewModule<RecModule>("NotOpen"), nullptr);

    auto* connector = c.GetView<VL_ModuleConnector>("Modules");
    std::vector<std::string> labels;
    // The list lookup follows the same rule, so the derived module's label is missing from the
    // result.
    for (RecModule* m : connector->GetViewModuleList<RecModule>()) labels.push_back(m->label);
    EXPECT_EQ(labels, (Lines{"first", "second"}));
}

// The second CloseView finds the view already closed: it logs the notice and does not run the
// close hook again, so closes stays at 1.
TEST_F(ControllerTest, PlainViewEndsItsCloseAtOnce) {
    VL_Controller& c = MakeController(config);
    auto* view = c.GetView<PlainView>("Plain");
    EXPECT_EQ(view, nullptr);
    view = static_cast<PlainView*>(c.OpenView("Plain"));
    view->CloseView();
    view->CloseView();
    EXPECT_EQ(view->inits, 1);
    EXPECT_EQ(view->opens, 1);
    EXPECT_EQ(view->closes, 1);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(Messages(LogLevel::Info), (Lines{"Plain view is Closed"}));
}

// The hook runs inside OpenView. On the first opening it cannot find its own view by table name,
// while on the second the view is already pooled.
TEST_F(ControllerTest, AViewJoinsThePoolOnlyAfterItsFirstOpen) {
    VL_Controller& c = MakeController(config);
    std::vector<bool> seen;
    OpenHook() = [&](RecModule&) { seen.push_back(c.ContainsKeyView("A")); };
    c.OpenView("A");
    c.OpenView("A");
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// Three items with two distinct codes give a map of two, in which "gold" holds 2. Each opening
// replaces the map, so opening without parameters leaves it empty instead of showing old values.
TEST_F(ControllerTest, OpeningParametersMapByCodeAndTheLaterItemWins) {
    VL_Controller& c = MakeController(config);
    VL_AbstractView* a = c.OpenView("A", {VL_ViewData("gold", 1), VL_ViewData("gold", 2), VL_ViewData("name", "x")});
    auto* module = a->GetComponent<RecModule>();
    ASSERT_EQ(module->lastParameters.size(), 2u);
    EXPECT_EQ(module->lastParameters.at("gold").GetValue<int>(), 2);
    c.OpenView("A");
    EXPECT_TRUE(module->lastParameters.empty());
}

// The true argument asks for the module's own view to be closed. A.Close must come before B.Init,
// so the new view starts only after the old one has finished closing.
TEST_F(ControllerTest, ModuleOpeningAnotherViewClosingItsOwnRunsItsCloseFirst) {
    VL_Controller& c = MakeController(config);
    VL_AbstractView* a = c.OpenView("A");
    auto* module = a->GetComponent<RecModule>();
    VL_AbstractView* b = module->ViewConnector->OpenView("B", true);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->isOpen);
    EXPECT_EQ(Calls(), (Lines{"A.Init", "A.Open", "A.Close", "B.Init", "B.Open"}));
}

// A view may live longer than its controller. Opening through it then gives null, and a once-view
// still destroys itself when closed, with no pool left to remove it from.
TEST_F(ControllerTest, ViewsOutliveTheirControllerSafely) {
    VL_Controller& c = MakeController(config);
    VL_AbstractView* a = c.OpenView("OnceA");
    // From here on c refers to a destroyed controller, so the rest of the test goes through the
    // view alone.
    controller.reset();
    EXPECT_EQ(a->OpenView("B"), nullptr);
    engine::Ref<VL_AbstractView> ref(a);
    a->CloseView();  // a once-view without controller removes itself
    Step();
    EXPECT_TRUE(Gone(ref));
}

}  // namespace
}  // namespace view_test
