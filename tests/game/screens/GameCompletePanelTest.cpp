// The level-complete panel: its opening in steps, the multiplier bar's zones and needle, the reward taken
// once with flying coins, the Next button, and the prize branch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/feeding/GameInfo.h"
#include "game/screens/MoneyRewardEffect.h"
#include "game/screens/ViewGameCompletePanel.h"
#include "game/ui/UIPanel.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "view/VL_Controller.h"

using engine::GameObject;

namespace {

// Opens the level-complete panel over a scene that has a successor, then walks through its timed
// entrance, presses and payouts. Two branches share the panel: with the prize bar not yet full the
// multiplier bar comes in by itself, and with a full one the prize must first be taken or
// declined. A payout saves money and level at once and the scene load follows, directly after Next
// or once the coins have landed after the multiplied reward.
class GameCompletePanelTest : public screens_test::ScreensTest {
protected:
    // Prefs must be set before this call, since the money text and the prize percentage are
    // checked without a frame in between. Time zero for the waits in the tests is the moment this
    // returns.
    ViewGameCompletePanel& Open() {
        // The level's scene stands second of three cheap ones: the test's own objects go with the load,
        // as a level's do, and the next scene is the third.
        StandAtBuildIndex(1, 3);
        MakeScene();
        Ui().OpenViewAndCloseOther(UIPanel::GameCompletePanel, true, {});
        auto* module = Ui().GetViewModule<ViewGameCompletePanel>(UIPanel::GameCompletePanel);
        EXPECT_NE(module, nullptr) << Errors();
        return *module;
    }
    static float ScaleOf(const engine::Transform* t) { return t->localScale().x; }
    // Serves Refs to components such as buttons and sliders, whose scale is reached through their
    // transform; the overload above takes a transform directly.
    template <class T>
    static float ScaleOf(const engine::Ref<T>& ref) {
        return ref->transform()->localScale().x;
    }
    // Searches everything beneath the canvas, so an effect is found wherever the panel attaches
    // it. The tests use it to tell a reward with flying coins (1) from a plain Next (0).
    int EffectCount() const {
        return static_cast<int>(canvas->GetComponentsInChildren<MoneyRewardEffect>(true).size());
    }
    // A press and release on the top edge of the screen, where the panel has nothing to tap.
    void TapEmptyTop() {
        pointer.Tap(540.0f, 1910.0f);
        // The two frames let the panel see the tap. They also move the tweens on, so they count in
        // the tests' timing.
        Step(2);
    }
    // True between the request for a load and the frame that carries it out, so it must be asked
    // before the next Step.
    bool LoadRequested() { return engine.scenes().hasPendingLoad(); }
    // The scene a frame later, once a load asked for is made: 1 while the level goes on, 2 for the next.
    int SceneAfterAFrame() {
        // This uses up a frame, so a test that calls it while the coins fly has moved their time
        // on too.
        Step();
        return engine::SceneManager::activeSceneBuildIndex();
    }
};

TEST_F(GameCompletePanelTest, MultiplierZonesFromTheLeftAreTwoThreeEightFiveThree) {
    ViewGameCompletePanel& panel = Open();
    const struct {
        // The rows sit on both sides of each border. A border value belongs to the zone on its
        // right: 0.2649 still gives 2 and 0.265 gives 3.
        float value;
        int multiple;
    } rows[] = {{0.0f, 2}, {0.2649f, 2}, {0.265f, 3}, {0.4299f, 3}, {0.43f, 8},
                {0.5949f, 8}, {0.595f, 5}, {0.7999f, 5}, {0.8f, 3}, {1.0f, 3}};
    for (const auto& row : rows) {
        panel.mMultipleBar->SetValue(row.value);
        // GetMoneyAmount returns the multiplier, not a sum of money. The reward is that number
        // times 20, so the middle zone pays 8 * 20 = 160.
        EXPECT_EQ(panel.GetMoneyAmount(), row.multiple) << "bar value " << row.value;
    }
}

TEST_F(GameCompletePanelTest, OpensPieceByPieceAndTheNeedleMovesFromPointEightSeconds) {
    prefs.SetInt("PlayerMoney", 345);
    prefs.SetInt("PrizeProgressValue", 40);
    ViewGameCompletePanel& panel = Open();
    // Both pieces slide down into place: the blue top from 460 to 0 and the money from 160 to -60.
    const float blueTopRest = 0.0f, moneyRest = -60.0f;  // the template's places
    EXPECT_EQ(panel.mMoneyAmountText->text(), "345");
    // The finished level has filled the prize bar by the scene's step of 25.
    EXPECT_FLOAT_EQ(panel.mLightBox->fillAmount(), 0.65f);
    EXPECT_EQ(panel.mPrizePercentText->text(), "65%");
    EXPECT_FLOAT_EQ(panel.mBlueTop->anchoredPosition().y, 460.0f);
    EXPECT_FLOAT_EQ(panel.mMoney->anchoredPosition().y, 160.0f);
    for (const engine::Transform* t : {static_cast<engine::Transform*>(panel.mWin),
                                       static_cast<engine::Transform*>(panel.mPrize), panel.mMultipleBar->transform(),
                                       panel.mMultipleRVBtn->transform(), panel.mNextBtn->transform()})
        EXPECT_FLOAT_EQ(ScaleOf(t), 0.0f) << t->gameObject()->name();

    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(panel.mBlueTop->anchoredPosition().y, blueTopRest);
    EXPECT_FLOAT_EQ(panel.mMoney->anchoredPosition().y, moneyRest);
    // A press before the needle runs changes nothing.
    TapEmptyTop();
    EXPECT_FALSE(panel.MultipleStart());
    // 0.4 s, two frames of the tap (about 0.03 s) and 0.3 s make 0.73 s, just short of the
    // needle's start at 0.8 s.
    StepSeconds(0.3f);  // 0.73 s
    EXPECT_FALSE(panel.MultipleStart());
    EXPECT_FLOAT_EQ(ScaleOf(panel.mWin), 1.0f);
    StepSeconds(0.12f);  // 0.85 s
    EXPECT_TRUE(panel.MultipleStart());
    EXPECT_FLOAT_EQ(ScaleOf(panel.mMultipleBar), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(panel.mMultipleRVBtn), 1.0f);
    // Taken soon after the start, so the needle is still on its first sweep to the right when it
    // is compared 0.3 s later.
    const float early = panel.mMultipleBar->value();
    StepSeconds(0.3f);
    EXPECT_GT(panel.mMultipleBar->value(), early) << "the needle sweeps towards 1";

    StepSeconds(1.6f);  // 2.75 s
    EXPECT_FLOAT_EQ(ScaleOf(panel.mNextBtn), 0.0f);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(ScaleOf(panel.mNextBtn), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(panel.mPrize), 0.0f) << "the prize box stays collapsed";
    // 65 is short of 100, so no prize is offered and the prize button stays hidden.
    EXPECT_FALSE(panel.mOpenPrizeBtn->gameObject()->activeSelf());
    EXPECT_EQ(prefs.GetInt("PrizeProgressValue", 0), 40) << "kept with the reward, not when the panel opens";
    panel.mNextBtn->Click();
    // Next saves the raised value within the click: 40 + 25 = 65.
    EXPECT_EQ(prefs.GetInt("PrizeProgressValue", 0), 65);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(GameCompletePanelTest, EveryFinishedLevelFillsThePrizeBarUpToFull) {
    struct Case {
        int stored, step, shown;
    };
    // From the bar's start a prize every fourth level; a step past full stops at full; out-of-range
    // stored values and steps are held to 0..100.
    MakeScene();
    // Value and step are each limited before they are added, and the sum is limited again. From
    // -30 the sum starts at 0 and gives 25, not -5; 90 + 25 stops at 100; a step of -20 counts as
    // 0 and leaves 60.
    for (const Case& c : {Case{0, 25, 25}, Case{75, 25, 100}, Case{90, 25, 100}, Case{40, 0, 40},
                          Case{-30, 25, 25}, Case{250, 25, 100}, Case{10, 500, 100}, Case{60, -20, 60}}) {
        prefs.SetInt("PrizeProgressValue", c.stored);
        // The step lives in the scene's GameInfo, which is why the scene is made before the loop.
        GameInfo::Instance()->prizeProgressStep = c.step;
        EXPECT_EQ(ViewGameCompletePanel::RaisedPrizeProgress(), c.shown) << c.stored << " + " << c.step;
    }
}

TEST_F(GameCompletePanelTest, TheFourthFinishedLevelFromAnEmptyBarOffersThePrize) {
    // Three levels' worth at 25 each; the level just finished adds the fourth and reaches 100.
    prefs.SetInt("PrizeProgressValue", 75);
    ViewGameCompletePanel& panel = Open();
    EXPECT_EQ(panel.mPrizePercentText->text(), "100%");
    StepSeconds(0.55f);
    EXPECT_TRUE(panel.mOpenPrizeBtn->gameObject()->activeSelf());
    // The default of -1 shows that a 0 was really written. The text above still said 100% because
    // it shows the value from before the reset.
    EXPECT_EQ(prefs.GetInt("PrizeProgressValue", -1), 0) << "the bar starts again once the prize is offered";
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(GameCompletePanelTest, APressStopsTheNeedleAndTheRewardIsTheLabelsAmountTakenOnce) {
    prefs.SetInt("PlayerMoney", 100);
    prefs.SetInt("GameLevel", 4);
    ViewGameCompletePanel& panel = Open();
    // Well past 0.8 s, so the needle is moving when the tap comes.
    StepSeconds(1.3f);
    ASSERT_TRUE(panel.MultipleStart());
    TapEmptyTop();
    EXPECT_FALSE(panel.MultipleStart());
    EXPECT_FALSE(panel.MultipleTweener().isActive());
    const float stopped = panel.mMultipleBar->value();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(panel.mMultipleBar->value(), stopped) << "the needle stays where it stopped";
    // Worked out from where the needle stopped, so the test holds for any zone. A stop at 0.5
    // would give 8 * 20 = 160, the label +160 and a balance of 100 + 160 = 260.
    const int reward = panel.GetMoneyAmount() * 20;
    EXPECT_EQ(panel.mMultipleRVText->text(), "+" + std::to_string(reward));

    panel.mMultipleRVBtn->Click();
    // The second click comes in the same frame, so the guard against paying twice has to be set by
    // the first click itself.
    panel.mMultipleRVBtn->Click();
    EXPECT_EQ(prefs.GetInt("PlayerMoney", 0), 100 + reward) << "kept before the coins fly, and only once";
    EXPECT_EQ(prefs.GetInt("GameLevel", 0), 5) << "the level is passed with the reward, not when the coins land";
    EXPECT_EQ(EffectCount(), 1);
    StepSeconds(1.0f);
    // One second after the reward the coins are still in the air, and the extra frame below must
    // leave scene 1 in place.
    EXPECT_FALSE(LoadRequested());
    EXPECT_EQ(SceneAfterAFrame(), 1);
    StepSeconds(0.45f);
    EXPECT_EQ(prefs.GetInt("GameLevel", 0), 5);
    EXPECT_EQ(SceneAfterAFrame(), 2) << "the coins have landed: the next scene";
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(GameCompletePanelTest, OneLevelPaysOneRewardWhicheverButtonIsPressedAfterTheOther) {
    prefs.SetInt("PlayerMoney", 0);
    ViewGameCompletePanel& panel = Open();
    // By now the Next button has grown to full size, so both ways on are open to the player.
    StepSeconds(3.2f);
    TapEmptyTop();
    const int reward = panel.GetMoneyAmount() * 20;
    EXPECT_TRUE(panel.mNextBtn->interactable());
    panel.mMultipleRVBtn->Click();
    EXPECT_FALSE(panel.mNextBtn->interactable()) << "the other way on looks as it acts";
    EXPECT_FALSE(panel.mMultipleRVBtn->interactable());
    StepSeconds(0.5f);
    panel.mNextBtn->Click();
    // Invoke calls the listeners directly and so skips the button's interactable check. The
    // panel's own guard must hold as well, or Next would add its 20 to the reward and raise the
    // level a second time.
    panel.mNextBtn->onClick.Invoke();  // even a click that reaches the listener pays nothing more
    EXPECT_EQ(prefs.GetInt("PlayerMoney", 0), reward);
    // No level was stored, so counting starts at 0 and one pass gives 1.
    EXPECT_EQ(prefs.GetInt("GameLevel", 0), 1);
    EXPECT_FALSE(LoadRequested()) << "the coins still fly";
    StepSeconds(1.0f);
    EXPECT_EQ(SceneAfterAFrame(), 2) << "the coins have landed: the next scene";
    EXPECT_EQ(prefs.GetInt("GameLevel", 0), 1);
    EXPECT_EQ(prefs.GetInt("PlayerMoney", 0), reward);
}

TEST_F(GameCompletePanelTest, ARewardPressedBeforeTheNeedleMovesKeepsItStillAndTheLabelShowsTheGrant) {
    prefs.SetInt("PlayerMoney", 0);
    ViewGameCompletePanel& panel = Open();
    StepSeconds(0.6f);  // the bar and the button are scaling in
    ASSERT_FALSE(panel.MultipleStart());
    panel.mMultipleRVBtn->Click();
    // Read with no frame after the click, so it is the very value the reward was worked out from.
    const float value = panel.mMultipleBar->value();
    const int reward = panel.GetMoneyAmount() * 20;
    EXPECT_EQ(prefs.GetInt("PlayerMoney", 0), reward);
    // Carries the time to about 1.4 s, beyond the 0.8 s at which the needle would otherwise have
    // started.
    StepSeconds(0.8f);
    EXPECT_FALSE(panel.MultipleStart()) << "the needle does not start once the reward is taken";
    EXPECT_FLOAT_EQ(panel.mMultipleBar->value(), value);
    EXPECT_EQ(panel.mMultipleRVText->text(), "+" + std::to_string(reward));
}

TEST_F(GameCompletePanelTest, NextAloneGrantsTwentyAndLoadsTheNextScene) {
    prefs.SetInt("PlayerMoney", 7);
    prefs.SetInt("GameLevel", 2);
    ViewGameCompletePanel& panel = Open();
    StepSeconds(3.2f);
    panel.mNextBtn->Click();
    // 7 + 20 = 27: the base amount without a multiplier, wherever the needle stands.
    EXPECT_EQ(prefs.GetInt("PlayerMoney", 0), 27);
    EXPECT_EQ(prefs.GetInt("GameLevel", 0), 3);
    EXPECT_EQ(EffectCount(), 0);
    // With no coins to wait for, the load is asked for within the click.
    EXPECT_TRUE(LoadRequested());
    EXPECT_EQ(SceneAfterAFrame(), 2);
}

TEST_F(GameCompletePanelTest, AFullPrizeOffersThePrizeFirstAndTheBarOnlyAfterItIsDeclined) {
    // The level's step of 25 cannot take a bar that is already full past 100, so the offer is the
    // same as when 75 is raised to 100.
    prefs.SetInt("PrizeProgressValue", 100);
    ViewGameCompletePanel& panel = Open();
    EXPECT_EQ(panel.mPrizePercentText->text(), "100%");
    StepSeconds(0.55f);
    EXPECT_TRUE(panel.mOpenPrizeBtn->gameObject()->activeSelf());
    EXPECT_TRUE(panel.mGiveUpPrizeBtn->gameObject()->activeSelf());
    EXPECT_EQ(prefs.GetInt("PrizeProgressValue", -1), 0) << "reset as soon as the prize is offered";
    // 3.55 s in all, later than the needle and the Next button appear without a prize, so the bar
    // is truly held back and not merely late.
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(ScaleOf(panel.mOpenPrizeBtn), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(panel.mGiveUpPrizeBtn), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(panel.mMultipleBar), 0.0f) << "no bar while the prize is on offer";
    EXPECT_FALSE(panel.MultipleStart());

    panel.mGiveUpPrizeBtn->Click();
    EXPECT_FALSE(panel.mOpenPrizeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel.mGiveUpPrizeBtn->gameObject()->activeSelf());
    // 0.25 s is before the 0.3 s mark and the further 0.1 s is after it, so the two checks close
    // in on the start from both sides.
    StepSeconds(0.25f);
    EXPECT_FALSE(panel.MultipleStart());
    StepSeconds(0.1f);
    EXPECT_TRUE(panel.MultipleStart()) << "the needle starts 0.3 s after the prize is declined";
    // The rest of the entrance runs again from the moment of declining: Next is at full size 0.25
    // + 0.1 + 2.4 = 2.75 s after it.
    StepSeconds(2.4f);
    EXPECT_FLOAT_EQ(ScaleOf(panel.mNextBtn), 1.0f);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

}  // namespace
