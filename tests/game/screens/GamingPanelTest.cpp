// The gaming panel: level and money, the buy panel on a shop's call, the run display and the result slide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feeding/BuyPanel.h"
#include "game/feeding/GameInfo.h"
#include "game/race/CompletePanel.h"
#include "game/race/RunInfo.h"
#include "game/screens/ViewGamingPanel.h"
#include "game/state/GameEvent.h"
#include "game/state/GameManager.h"
#include "game/ui/UIPanel.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "view/VL_Controller.h"

using engine::GameObject;

namespace {

// Opens the gaming panel in a started game, raises the shared GameEvent channels by hand and reads
// back what the panel's children show. Each test begins with Open(), which makes the scene and
// starts the game; TextAt looks things up through canvas, so it is of use only after that. Stored
// values that the first display should show have to be in prefs before Open().
class GamingPanelTest : public screens_test::ScreensTest {
protected:
    // The module check is an EXPECT because an ASSERT compiles only in a function that returns
    // void, and this one hands back the panel.
    ViewGamingPanel& Open() {
        MakeScene();
        GameManager::Instance()->GameStart();
        auto* module = Ui().GetViewModule<ViewGamingPanel>(UIPanel::GamingPanel);
        EXPECT_NE(module, nullptr);
        return *module;
    }
    // Paths are relative to the panel: "RunInfo/Timer" is looked up as
    // "GamingPanel/RunInfo/Timer". A missing object fails the test and yields an empty string; an
    // object that is found must carry a Text.
    std::string TextAt(const std::string& path) const {
        GameObject* o = canvas->FindChild("GamingPanel/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::Text>()->text() : std::string();
    }
    GameEvent& Events() const { return *GameEvent::Instance(); }
};

TEST_F(GamingPanelTest, ShowsTheStoredMoneyAtOnceAndAgainOnEveryMoneyChange) {
    // The level is stored counting from zero, so a stored 2 has to read "Level 3".
    prefs.SetInt("PlayerMoney", 37);
    prefs.SetInt("GameLevel", 2);
    ViewGamingPanel& panel = Open();
    EXPECT_EQ(panel.mCurMoney->text(), "37") << "shown before any channel is raised";
    EXPECT_EQ(panel.mLevel->text(), "Level 3");

    // Storage and display differ on purpose here: a frame passes with 55 stored and 37 shown, and
    // the channel alone brings them together.
    prefs.SetInt("PlayerMoney", 55);
    Step();
    EXPECT_EQ(panel.mCurMoney->text(), "37") << "the counter never reads the money by itself";
    Events().OnMoneyChange.Invoke();
    EXPECT_EQ(panel.mCurMoney->text(), "55");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(GamingPanelTest, RunMoneyFliesToTheCounterPlate) {
    ViewGamingPanel& panel = Open();
    GameObject* plate = canvas->FindChild("GamingPanel/CurMoney");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(GameInfo::Instance()->CurMoneyPos(), plate);
    EXPECT_EQ(panel.mCurMoney->gameObject()->parent(), plate);
}

TEST_F(GamingPanelTest, AShopCallShowsTheBuyPanelFilledForItsFoodAndAgainForTheNextFood) {
    ViewGamingPanel& panel = Open();
    GameObject* buy = panel.mBuyPanel->gameObject();
    EXPECT_FALSE(buy->activeSelf()) << "hidden until a shop asks";

    // No frame is stepped between the call and the checks, so the panel has to be shown and filled
    // inside Invoke itself.
    Events().OnOpenBuyPanel.Invoke(FoodTag::Orange);
    EXPECT_TRUE(buy->activeInHierarchy());
    EXPECT_EQ(TextAt("BuyPanel/Tiers/Tier1/Buy/Cost"), "10");
    EXPECT_EQ(TextAt("BuyPanel/Tiers/Tier3/Buy/Cost"), "120");
    EXPECT_EQ(TextAt("BuyPanel/Tiers/Tier2/Power/Num"), "6");
    EXPECT_EQ(canvas->FindChild("GamingPanel/BuyPanel/Tiers/Tier1/Icon")->GetComponent<engine::Image>()->sprite,
              "orange");

    // Raised again while the panel is up: it is filled again for the new food.
    Events().OnOpenBuyPanel.Invoke(FoodTag::Meat);
    // The first tier goes from 10 to 15 without a close in between, so texts left over from the
    // orange would fail here.
    EXPECT_EQ(TextAt("BuyPanel/Tiers/Tier1/Buy/Cost"), "15");
    EXPECT_EQ(TextAt("BuyPanel/Tiers/Tier3/Power/Num"), "22");

    TapElement("GamingPanel/BuyPanel/CloseBtn");
    EXPECT_FALSE(buy->activeSelf()) << "the close control hides the buy panel";
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(GamingPanelTest, TheRunDisplayShowsAndItsClockStartsWhenARunStarts) {
    ViewGamingPanel& panel = Open();
    // Set before the run starts, because the clock takes its first reading, "00:10", from it.
    GameInfo::Instance()->runTime = 10;
    GameObject* display = panel.mRunInfo->gameObject();
    ASSERT_FALSE(display->activeSelf());
    Events().OnStartRun.Invoke();
    EXPECT_TRUE(display->activeSelf());
    EXPECT_EQ(TextAt("RunInfo/Timer"), "00:10");
    StepSeconds(2.01f);
    EXPECT_EQ(TextAt("RunInfo/Timer"), "00:09");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(GamingPanelTest, TheResultPanelSlidesDownFromFiveHundredAboveEachTimeARunEndsAndShowsTheRun) {
    ViewGamingPanel& panel = Open();
    GameObject* complete = panel.mCompletePanel->gameObject();
    engine::Transform* result = complete->transform();
    ASSERT_FALSE(complete->activeSelf());
    ASSERT_FLOAT_EQ(result->localPosition().y, 0.0f);
    // The fraction is cut off, not rounded: 523.9 has to show as 523m.
    GameInfo::Instance()->SetRunDistance(523.9f);
    GameInfo::Instance()->SetCurGetMoney(52);

    Events().OnRunComplete.Invoke();
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_EQ(TextAt("Complete/RunDistance"), "<sprite=0>523m");
    EXPECT_EQ(TextAt("Complete/GetMoney"), "<sprite=0>52");
    // Read before any frame runs, so the jump to 500 belongs to the call and only the way down is
    // animated. The slide is still going after 0.5 s and has ended by 1.1 s.
    EXPECT_FLOAT_EQ(result->localPosition().y, 500.0f);
    StepSeconds(0.5f);
    EXPECT_GT(result->localPosition().y, 0.0f);
    EXPECT_LT(result->localPosition().y, 500.0f);
    StepSeconds(0.6f);
    EXPECT_NEAR(result->localPosition().y, 0.0f, 1e-3f);

    // Already in place: pushed up by 500 again and slid back.
    Events().OnRunComplete.Invoke();
    // The offset does not add up over runs: from rest at 0 the panel goes to 500 again, not to
    // 1000.
    EXPECT_FLOAT_EQ(result->localPosition().y, 500.0f);
    StepSeconds(1.1f);
    EXPECT_NEAR(result->localPosition().y, 0.0f, 1e-3f);

    // Its back button: the return to the start, and the panel hides.
    int returns = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&returns};
    // The channel is given the address of a local object, so the listener is removed below before
    // that object goes out of scope.
    Events().OnClickReturn.AddListener(&counter, &Counter::Hit);
    TapElement("GamingPanel/Complete/BackBtn");
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(complete->activeSelf());
    Events().OnClickReturn.RemoveListener(&counter, &Counter::Hit);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(GamingPanelTest, AClosedPanelNoLongerHearsTheChannels) {
    ViewGamingPanel& panel = Open();
    Step();  // the begin panel, closed by the start, is gone at the end of the frame, and its listener too
    // The Ref turns false once the panel is destroyed, so it can be asked after the close, when
    // the plain reference must not be used.
    engine::Ref<ViewGamingPanel> ref(&panel);
    const int moneyListeners = Events().OnMoneyChange.listenerCount();
    Ui().CloseAllView();
    Step();
    EXPECT_FALSE(ref) << "every panel is destroyed when it closes";
    // Compared with the count taken before the close, since other objects may listen to the same
    // channel.
    EXPECT_EQ(Events().OnMoneyChange.listenerCount(), moneyListeners - 1);
    Events().OnMoneyChange.Invoke();
    Events().OnOpenBuyPanel.Invoke(FoodTag::Orange);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

}  // namespace
