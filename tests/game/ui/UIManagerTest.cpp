// The game's entry point and catalogue: UIManager, UIConfig and UIPanel.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIEventCode.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "tests/view/ViewTestSupport.h"

namespace view_test {
namespace {

using engine::LogLevel;

// Controller and catalogue sit behind static calls on UIManager, so a controller left by one test
// would be seen by the next; shutting down on both sides gives every test a start where Instance()
// is null. Tests that need a controller call Init themselves with the canvas transform.
class UIManagerTest : public ViewTest {
protected:
    void SetUp() override { UIManager::Shutdown(); }
    void TearDown() override { UIManager::Shutdown(); }
    // The cast is unchecked: it relies on Init having installed a UIConfig as the controller's
    // config. Call it only after Init, because Instance() is null before that.
    UIConfig& Catalogue() { return *static_cast<UIConfig*>(UIManager::Instance()->Config()); }
};

TEST_F(UIManagerTest, InstanceBeforeInitIsNoneWithANotice) {
    EXPECT_EQ(UIManager::Instance(), nullptr);
    // The notice comes from the Instance() call itself, so one call gives exactly one line.
    EXPECT_EQ(Messages(LogLevel::Info), (Lines{"UIManager Not Init"}));
}

// Each callback asks for Instance() while Init is still running, which shows what callers see at
// that moment: null during the first Init, the first controller during the second.
TEST_F(UIManagerTest, OnCompleteRunsBeforeTheNewControllerIsKept) {
    std::vector<VL_Controller*> seen;
    UIManager::Init(canvas->transform(), [&] { seen.push_back(UIManager::Instance()); });
    VL_Controller* first = UIManager::Instance();
    ASSERT_NE(first, nullptr);
    UIManager::Init(canvas->transform(), [&] { seen.push_back(UIManager::Instance()); });
    EXPECT_EQ(seen, (std::vector<VL_Controller*>{nullptr, first}));
    EXPECT_NE(UIManager::Instance(), first);
    // Only the first callback found no controller and caused the notice; by the second Init there
    // was one to return.
    EXPECT_EQ(Messages(LogLevel::Info), (Lines{"UIManager Not Init"}));
}

TEST_F(UIManagerTest, ALaterInitLeavesTheEarlierControllerToTheViewsItMade) {
    UIManager::Init(canvas->transform());
    VL_AbstractView* begin = UIManager::Instance()->OpenView(UIPanel::BeginPanel);
    ASSERT_NE(begin, nullptr);
    UIManager::Init(canvas->transform());
    // The earlier controller is neither disposed nor cleared: its view still opens, sends and closes
    // through it, and the close ends in destruction as before.
    begin->SendEvent(UIEventCode::Update_MenuInfo);
    // Opening through the view uses the controller that made the view, not the one Instance() now
    // returns.
    VL_AbstractView* prize = begin->OpenView(UIPanel::PrizePanel);
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(UIManager::Instance()->ViewPool().size(), 0u) << "made by the earlier controller";
    // The Ref is what can be asked after the close; the raw pointer dangles once the view is
    // destroyed.
    engine::Ref<VL_AbstractView> ref(begin);
    begin->CloseView();
    Step();
    EXPECT_FALSE(ref.Get());
    // The prize panel has no Close or Destroy line: closing the view that opened it leaves it
    // open.
    EXPECT_EQ(Calls(), (Lines{"begin.Init", "begin.Open", "prize.Init", "prize.Open", "begin.Close", "begin.Destroy"}));
}

TEST_F(UIManagerTest, CatalogueKnowsTheSixPanelsAndOpensNothingAtInstall) {
    EXPECT_EQ(UIPanel::GetAllPanelTable(),
              (Lines{"BeginPanel", "GamingPanel", "GameCompletePanel", "GameFailPanel", "StorePanel", "PrizePanel"}));
    EXPECT_EQ(UIEventCode::Update_MenuInfo, 1000);
    UIManager::Init(canvas->transform());
    EXPECT_TRUE(UIManager::Instance()->ViewPool().empty());
    // A name outside the table gives null and one info line, not an error and not an exception.
    EXPECT_EQ(UIManager::Instance()->OpenView("LoginView"), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Info, "未找到指定table --- LoginView"), 1);
}

// Two openings of one panel without a close in between.
struct TwiceCase {
    const char* name;
    // Passed to OpenView: true hands back the instance already open, false makes another one.
    bool isSinge;
    // The catalogue's reference count after both openings; it follows the instances, not the
    // calls, so reuse leaves it at 1.
    int expectedCount;
    size_t expectedInstances;
};

class UIConfigTwice : public UIManagerTest, public ::testing::WithParamInterface<TwiceCase> {};

// With false, two openings give two views, a pool of 2 and a count of 2; with true the second call
// returns the first view and both stay at 1. The template is loaded once either way.
TEST_P(UIConfigTwice, LoadsTheTemplateOnceAndCountsInstances) {
    UIManager::Init(canvas->transform());
    VL_Controller* ui = UIManager::Instance();
    VL_AbstractView* first = ui->OpenView(UIPanel::PrizePanel, GetParam().isSinge);
    VL_AbstractView* second = ui->OpenView(UIPanel::PrizePanel, GetParam().isSinge);
    EXPECT_EQ(ui->ViewPool().size(), GetParam().expectedInstances);
    // Both sides are booleans: the pointers must be equal exactly when reuse was asked for.
    EXPECT_EQ(first == second, GetParam().isSinge);
    EXPECT_EQ(Catalogue().LoadCount("PrizePanel"), 1);
    EXPECT_EQ(Catalogue().ReferenceCount("PrizePanel"), GetParam().expectedCount);
    EXPECT_TRUE(first->isOnce);  // every panel is a once-view
}

// The lambda makes each case's name the end of its test name, so names must be unique and hold
// only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Openings, UIConfigTwice,
                         ::testing::Values(TwiceCase{"NewInstance", false, 2, 2}, TwiceCase{"Reused", true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three rounds of open and close, each starting with no template in memory, so each has to load it
// again.
TEST_F(UIManagerTest, EveryCloseLetsGoOfTheTemplateOfTheLastInstance) {
    UIManager::Init(canvas->transform());
    VL_Controller* ui = UIManager::Instance();
    for (int i = 0; i < 3; ++i) {
        VL_AbstractView* begin = ui->OpenView(UIPanel::BeginPanel);
        EXPECT_TRUE(Catalogue().IsLoaded("BeginPanel"));
        EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 0);  // held while an instance lives
        begin->CloseView();
        // The step lets the closed view's destruction finish before the unload is asked what is
        // still in use.
        Step();
        EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 1);  // nothing holds it any more
    }
    // The load count adds up over unloads, one for each round, while the reference count falls
    // back to 0.
    EXPECT_EQ(Catalogue().LoadCount("BeginPanel"), 3);
    EXPECT_FALSE(Catalogue().IsLoaded("BeginPanel"));
    EXPECT_EQ(Catalogue().ReferenceCount("BeginPanel"), 0);
    EXPECT_EQ(Calls(), (Lines{"begin.Init", "begin.Open", "begin.Close", "begin.Destroy", "begin.Init", "begin.Open",
                              "begin.Close", "begin.Destroy", "begin.Init", "begin.Open", "begin.Close",
                              "begin.Destroy"}));
}

TEST_F(UIManagerTest, TheTemplateStaysUntilTheLastOfTwoInstancesCloses) {
    UIManager::Init(canvas->transform());
    VL_Controller* ui = UIManager::Instance();
    VL_AbstractView* a = ui->OpenView(UIPanel::PrizePanel, false);
    // Passing false matters: with reuse, both variables would name one view and the first close
    // would already drop the template.
    VL_AbstractView* b = ui->OpenView(UIPanel::PrizePanel, false);
    a->CloseView();
    // No step is run between close and check: the count drops within CloseView, from 2 to 1 here
    // and to 0 after the second close.
    EXPECT_TRUE(Catalogue().IsLoaded("PrizePanel"));
    EXPECT_EQ(Catalogue().ReferenceCount("PrizePanel"), 1);
    b->CloseView();
    EXPECT_FALSE(Catalogue().IsLoaded("PrizePanel"));
    Catalogue().OnRemoveView("PrizePanel");  // already 0: nothing
    EXPECT_EQ(Catalogue().ReferenceCount("PrizePanel"), 0);
}

// ClearAll does not go through the counting that a view's own close does, so the count stays at 1
// even after a step; Dispose is what removes the entry and lets the template be unloaded.
TEST_F(UIManagerTest, ClearAllKeepsCountsAndTemplatesUntilDispose) {
    UIManager::Init(canvas->transform());
    VL_Controller* ui = UIManager::Instance();
    ui->OpenView(UIPanel::PrizePanel);
    ui->ClearAll();
    Step();
    EXPECT_EQ(Catalogue().ReferenceCount("PrizePanel"), 1);
    EXPECT_TRUE(Catalogue().IsLoaded("PrizePanel"));
    ui->Dispose();
    EXPECT_FALSE(Catalogue().ContainsKey("PrizePanel"));
    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 1);
}

TEST_F(UIManagerTest, PanelWithoutUsableTemplateOpensNothingAndCountsNothing) {
    UIManager::Init(canvas->transform());
    VL_Controller* ui = UIManager::Instance();
    EXPECT_EQ(ui->OpenView(UIPanel::GameFailPanel), nullptr);  // no file
    EXPECT_EQ(ui->OpenView(UIPanel::StorePanel), nullptr);     // a file without a view
    EXPECT_EQ(Catalogue().ReferenceCount("GameFailPanel"), 0);
    EXPECT_EQ(Catalogue().ReferenceCount("StorePanel"), 0);
    // Each failed opening logs two errors in this order: first the cause with the template path,
    // then the table name for which no view could be made.
    EXPECT_EQ(Messages(LogLevel::Error),
              (Lines{"Template not found: \"UIPrefabs/GameFailPanel\"",
                     "[VelorinView] no view template for table: GameFailPanel",
                     "[VelorinView] template has no view component on its root: UIPrefabs/StorePanel",
                     "[VelorinView] no view template for table: StorePanel"}));
    EXPECT_TRUE(ui->ViewPool().empty());
}

}  // namespace
}  // namespace view_test
