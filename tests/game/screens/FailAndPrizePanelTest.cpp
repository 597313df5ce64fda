// The fail panel's Skip and Retry, and the prize panel's way back to the level-complete panel's bar.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/screens/ViewGameCompletePanel.h"
#include "game/screens/ViewGameFailPanel.h"
#include "game/screens/ViewPrizePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "view/VL_Controller.h"

namespace {

// Opens the fail or level-complete panel in a scene with a chosen place among three, then advances
// time and presses buttons to see what is saved and which scene follows. The place matters because
// both fail buttons load the scene after the current one. Saved values change within the click,
// while the load itself happens a frame later.
class FailAndPrizePanelTest : public screens_test::ScreensTest {
protected:
    // The level's scene is the one at `index` of three.
    void OpenScene(int index = 1) {
        // The build index is set before the scene is made, so the panels open with the active
        // scene already at its place.
        StandAtBuildIndex(index, 3);
        MakeScene();
    }
    // Time starts at the opening: no frame has been stepped when this returns, so the first checks
    // see the pieces at their starting scales.
    ViewGameFailPanel& OpenFail(int index = 1) {
        OpenScene(index);
        Ui().OpenViewAndCloseOther(UIPanel::GameFailPanel, true, {});
        auto* module = Ui().GetViewModule<ViewGameFailPanel>(UIPanel::GameFailPanel);
        EXPECT_NE(module, nullptr) << Errors();
        return *module;
    }
    // One axis stands for the whole scale.
    static float ScaleOf(const engine::Transform* t) { return t->localScale().x; }
};

TEST_F(FailAndPrizePanelTest, TheFailTitleComesFirstThenSkipAndRetryOnlyAfterTwoSeconds) {
    ViewGameFailPanel& panel = OpenFail();
    engine::Transform* skip = panel.mSkipBtn->transform();
    engine::Transform* retry = panel.mRetryBtn->transform();
    EXPECT_FLOAT_EQ(ScaleOf(panel.mTitle), 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(skip), 0.0f);
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(ScaleOf(panel.mTitle), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(skip), 0.0f);
    // The waits add up: 0.35 + 0.4 = 0.75 s here, then 2.35 s and 2.8 s. Retry is still at 0 at
    // 2.35 s, well after Skip has grown.
    StepSeconds(0.4f);  // 0.75 s
    EXPECT_NEAR(ScaleOf(skip), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ScaleOf(retry), 0.0f);
    StepSeconds(1.6f);  // 2.35 s
    EXPECT_FLOAT_EQ(ScaleOf(retry), 0.0f);
    StepSeconds(0.45f);
    EXPECT_NEAR(ScaleOf(retry), 1.0f, 1e-4f);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(FailAndPrizePanelTest, SkipPassesTheLevelWithoutMoneyAndRetryKeepsItBothLoadingTheNextScene) {
    // Either button loads the scene after this one in the build list, the first after the last.
    const struct {
        // Also chooses the member to click: SkipBtn gives the skip button, any other text the
        // retry button.
        const char* button;
        int level;
        int after;
        int scene;
        // The build indices run from 0 to 2, so from scene 2 the next one wraps round to 0. The
        // INT_MAX row shows that a level at the top of the range stays there instead of
        // overflowing.
        int nextScene;
    } rows[] = {{"SkipBtn", 3, 4, 1, 2}, {"RetryBtn", 3, 3, 1, 2}, {"RetryBtn", 3, 3, 2, 0},
                {"SkipBtn", INT_MAX, INT_MAX, 0, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.button) + " from level " + std::to_string(row.level) + " in scene " +
                     std::to_string(row.scene));
        // Both values are written anew for every row, since a skip in an earlier row has raised
        // the saved level.
        prefs.SetInt("GameLevel", row.level);
        prefs.SetInt("PlayerMoney", 42);
        ViewGameFailPanel& panel = OpenFail(row.scene);
        // Pressed as soon as it shows: Skip does not wait for Retry.
        StepSeconds(0.8f);
        (std::string(row.button) == "SkipBtn" ? panel.mSkipBtn : panel.mRetryBtn)->Click();
        // Read before any Step: the level must be saved by the click, as the scene change takes
        // the panel away.
        EXPECT_EQ(prefs.GetInt("GameLevel", 0), row.after);
        EXPECT_EQ(prefs.GetInt("PlayerMoney", 0), 42);
        EXPECT_EQ(engine::SceneManager::activeSceneBuildIndex(), row.scene) << "the load waits for the next frame";
        Step();  // the next scene replaces this one, panels and all
        EXPECT_EQ(engine::SceneManager::activeSceneBuildIndex(), row.nextScene);
        // Ends this row's manager, whose panels went with the old scene, before the next row
        // builds its own.
        UIManager::Shutdown();
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(FailAndPrizePanelTest, CollectingThePrizeClosesItAndBringsTheBarInWithoutPaying) {
    // A full prize bar makes the complete panel offer the prize, which is the only way to the
    // OpenPrizeBtn tapped below.
    prefs.SetInt("PrizeProgressValue", 100);
    prefs.SetInt("PlayerMoney", 5);
    OpenScene();
    Ui().OpenViewAndCloseOther(UIPanel::GameCompletePanel, true, {});
    // This reference is used to the end of the test, which works because opening the prize panel
    // does not close the complete panel.
    auto& complete = *Ui().GetViewModule<ViewGameCompletePanel>(UIPanel::GameCompletePanel);
    StepSeconds(3.0f);
    TapElement("GameCompletePanel/OpenPrizeBtn");
    auto* prize = Ui().GetViewModule<ViewPrizePanel>(UIPanel::PrizePanel);
    ASSERT_NE(prize, nullptr) << Errors();
    EXPECT_TRUE(complete.gameObject()->activeSelf()) << "the complete panel stays open beneath";
    // Siblings are drawn in order, so the higher index covers the lower one.
    EXPECT_GT(prize->transform()->siblingIndex(), complete.transform()->siblingIndex()) << "drawn on top";

    TapElement("PrizePanel/Card/CollectBtn");  // the template wires the button to OnClickCollectPrizeBtn
    Step();
    EXPECT_EQ(Ui().GetViewModule<ViewPrizePanel>(UIPanel::PrizePanel), nullptr) << "closed and gone";
    // Collecting leaves the complete panel as declining does: both prize buttons are hidden and
    // the bar comes in after a short delay.
    EXPECT_FALSE(complete.mOpenPrizeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(complete.mGiveUpPrizeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(complete.MultipleStart());
    // The frame stepped above counts as well, so the total is just past the 0.3 s at which the
    // needle starts.
    StepSeconds(0.3f);
    EXPECT_TRUE(complete.MultipleStart()) << "the needle starts 0.3 s after the collect";
    // The 5 stored at the start is unchanged, so collecting adds no money.
    EXPECT_EQ(prefs.GetInt("PlayerMoney", 0), 5);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

}  // namespace
