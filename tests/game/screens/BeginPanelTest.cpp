// The begin panel: money and level, the level bar's blocks of five, the settings drop-down and the start.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/screens/LevelItem.h"
#include "game/screens/LevelProgressBar.h"
#include "game/screens/ViewBeginPanel.h"
#include "game/ui/UIPanel.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "view/VL_Controller.h"

using engine::GameObject;

namespace {

// Drives the begin panel through the real UI manager: a test writes saved settings into prefs,
// builds the scene with Open, then presses buttons or taps screen elements and steps frames by
// hand. What the panel shows, what it saves and which analytics events it raises are then compared
// with the stored values. Prefs come before Open, because the panel takes its first values from
// them as it is shown.
class BeginPanelTest : public screens_test::ScreensTest {
protected:
    // Making the scene already brings the begin panel up, so there is no OpenView here. The logged
    // errors go into the failure message, as a panel that could not be built usually says why
    // there.
    ViewBeginPanel& Open() {
        MakeScene();
        auto* module = Ui().GetViewModule<ViewBeginPanel>(UIPanel::BeginPanel);
        EXPECT_NE(module, nullptr) << Errors();
        return *module;
    }
    // The drop-down folds by its vertical scale alone: 0 is folded, 1 is fully open.
    static float ContentScaleY(const ViewBeginPanel& panel) {
        return panel.mSettingContent->transform()->localScale().y;
    }
};

std::vector<std::string> Labels(const LevelProgressBar& bar) {
    std::vector<std::string> out;
    for (const auto& item : bar.AllLevelItems()) out.push_back(item->levelText->text());
    return out;
}

// Reads each marker's own active flag, so an inactive parent would not change the answer.
std::vector<bool> Reached(const LevelProgressBar& bar) {
    std::vector<bool> out;
    for (const auto& item : bar.AllLevelItems()) out.push_back(item->activeImage->gameObject()->activeSelf());
    return out;
}

TEST_F(BeginPanelTest, ShowsTheStoredMoneyAndTheComingLevelCountedFromOne) {
    prefs.SetInt("PlayerMoney", 125);
    prefs.SetInt("GameLevel", 7);
    ViewBeginPanel& panel = Open();
    EXPECT_EQ(panel.mMoneyAmountText->text(), "125");
    EXPECT_EQ(panel.LevelText->text(), "Level 8");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

// One stored level and the bar it must give. For level 7 the block starts at 5, so the labels run
// from 6 to 10; 7 is 2 past the start, which gives a fill of 2 / 4 = 0.5 and three reached
// markers.
struct BarRow {
    int level;
    // Divided by the four gaps between five markers, not by five, so the last level of a block (4,
    // or 9) fills the bar completely.
    float fill;
    std::vector<std::string> labels;
    std::vector<bool> reached;
};

// GoogleTest finds this by its name and the argument's type, and prints the row with it when a
// case fails.
void PrintTo(const BarRow& row, std::ostream* os) { *os << "stored level " << row.level; }

// The second base supplies GetParam, which TEST_P needs; scene and prefs still come from the
// first.
class LevelBarTest : public BeginPanelTest, public ::testing::WithParamInterface<BarRow> {};

TEST_P(LevelBarTest, ShowsTheBlockOfFiveAroundTheComingLevel) {
    const BarRow& row = GetParam();
    prefs.SetInt("GameLevel", row.level);
    ViewBeginPanel& panel = Open();
    const LevelProgressBar& bar = *panel.mLevelProgressBar;
    ASSERT_EQ(bar.AllLevelItems().size(), 5u);
    EXPECT_FLOAT_EQ(bar.greenBar->fillAmount(), row.fill);
    EXPECT_EQ(Labels(bar), row.labels);
    EXPECT_EQ(Reached(bar), row.reached);

    // A panel opened again (a fresh instance) before its bar's first frame: only the fill is drawn at once,
    // the markers keep the template's state until the bar starts.
    const engine::Ref<LevelProgressBar> first = panel.mLevelProgressBar;
    // The old instance goes away during the next step, so panel and bar must not be used after it.
    // The Ref copied above can still be asked, since it turns false once its target is destroyed.
    Ui().CloseView(UIPanel::BeginPanel);
    Step();
    ASSERT_FALSE(first) << "the closed panel is gone";
    Ui().OpenView(UIPanel::BeginPanel, std::vector<VL_ViewData>{});
    const LevelProgressBar& fresh = *Ui().GetViewModule<ViewBeginPanel>(UIPanel::BeginPanel)->mLevelProgressBar;
    // Opening alone has not yet gathered the five items; that happens in the bar's first frame.
    // Labels and markers are therefore compared only after the Step below, while the fill is
    // already right here.
    EXPECT_FALSE(fresh.ItemsCollected());
    EXPECT_FLOAT_EQ(fresh.greenBar->fillAmount(), row.fill);
    Step();
    EXPECT_EQ(Labels(fresh), row.labels);
    EXPECT_EQ(Reached(fresh), row.reached);
}

INSTANTIATE_TEST_SUITE_P(
    StoredLevels, LevelBarTest,
    ::testing::Values(BarRow{0, 0.0f, {"1", "2", "3", "4", "5"}, {true, false, false, false, false}},
                      BarRow{4, 1.0f, {"1", "2", "3", "4", "5"}, {true, true, true, true, true}},
                      BarRow{5, 0.0f, {"6", "7", "8", "9", "10"}, {true, false, false, false, false}},
                      BarRow{7, 0.5f, {"6", "7", "8", "9", "10"}, {true, true, true, false, false}},
                      // A negative saved counter is never used: it reads as level 0.
                      BarRow{-1, 0.0f, {"1", "2", "3", "4", "5"}, {true, false, false, false, false}}),
    [](const ::testing::TestParamInfo<BarRow>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the minus
        // sign is spelled out: -1 becomes Minus1 and 7 becomes Level7.
        return info.param.level < 0 ? "Minus" + std::to_string(-info.param.level)
                                    : "Level" + std::to_string(info.param.level);
    });

TEST_F(BeginPanelTest, ASecondSettingsPressTurnsTheFoldRoundFromWhereItStands) {
    ViewBeginPanel& panel = Open();
    ASSERT_FLOAT_EQ(ContentScaleY(panel), 0.0f) << "the drop-down starts folded";

    panel.mSettingBtn->Click();
    EXPECT_TRUE(panel.SettingIsOpen());
    // Long enough for the scale to have left 0 and short enough not to reach 1, so the second
    // press meets a running tween.
    StepSeconds(0.15f);
    const float halfway = ContentScaleY(panel);
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 1.0f);

    panel.mSettingBtn->Click();
    EXPECT_FALSE(panel.SettingIsOpen());
    // No frame has passed since the press, so the scale must be exactly what it was. Completing
    // the old tween would have jumped it to 1.
    EXPECT_FLOAT_EQ(ContentScaleY(panel), halfway) << "the opening tween was killed, not completed";
    float previous = halfway;
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        const float y = ContentScaleY(panel);
        // Equality is allowed because the fold ends before the twenty frames do, and the scale
        // then rests at 0.
        EXPECT_LE(y, previous) << "frame " << frame << ": folding back never grows";
        previous = y;
    }
    EXPECT_FLOAT_EQ(ContentScaleY(panel), 0.0f);
    EXPECT_FALSE(panel.SettingTweener().isActive());

    panel.mSettingBtn->Click();
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(ContentScaleY(panel), 1.0f) << "a press with nothing running opens fully";
    EXPECT_FLOAT_EQ(panel.mSettingContent->transform()->localScale().x, 1.0f);
}

TEST_F(BeginPanelTest, BothTogglesShowTheStoredSettingsWheneverThePanelOrItsDropDownIsShown) {
    // Both are stored as off before the panel exists, so a toggle left at an "on" state from the
    // template would show up.
    prefs.SetInt("VibrateIsOn", 0);
    prefs.SetInt("SoundIsOn", 0);
    ViewBeginPanel& panel = Open();
    EXPECT_FALSE(panel.mVibrateToggle->isOn()) << "the stored setting, not the template's";
    EXPECT_FALSE(panel.mSoundToggle->isOn());
    // The default of -1 tells a stored 0 from a missing key. Showing the values must leave them as
    // they were.
    EXPECT_EQ(prefs.GetInt("VibrateIsOn", -1), 0);
    EXPECT_EQ(prefs.GetInt("SoundIsOn", -1), 0);

    // Changed behind the panel's back: the drop-down shows the stored values again when it opens.
    prefs.SetInt("VibrateIsOn", 1);
    prefs.SetInt("SoundIsOn", 1);
    // No Step follows, so the toggles have to be refreshed by the press itself and not by a later
    // frame.
    panel.mSettingBtn->Click();
    EXPECT_TRUE(panel.mVibrateToggle->isOn());
    EXPECT_TRUE(panel.mSoundToggle->isOn());

    // Each toggle stores what it is switched to.
    panel.mVibrateToggle->SetIsOn(false);
    // Both toggles are on at this point, so switching them off is a real change and the stored 1
    // must become 0.
    panel.mSoundToggle->SetIsOn(false);
    EXPECT_EQ(prefs.GetInt("VibrateIsOn", -1), 0);
    EXPECT_EQ(prefs.GetInt("SoundIsOn", -1), 0);
}

TEST_F(BeginPanelTest, ATapOnTheStartAreaOpensTheGamingPanelBeforeTellingAnalytics) {
    Open();
    // Both flags start at the opposite of what is expected, so they pass only if the callback ran
    // and saw the right state.
    bool gamingOpenAtEvent = false;
    bool beginOpenAtEvent = true;
    analytics.onEvent = [&] {
        GameObject* gaming = Panel(UIPanel::GamingPanel);
        gamingOpenAtEvent = gaming && gaming->activeInHierarchy();
        // A closed view can still exist until the next frame, so its isOpen flag is asked; a view
        // already gone counts as closed too.
        auto* begin = Ui().GetView<VL_AbstractView>(UIPanel::BeginPanel);
        beginOpenAtEvent = begin && begin->isOpen;
    };

    TapElement("BeginPanel/StartPanel");
    // Stops the test here if the count is wrong, because events[0] is read next.
    ASSERT_EQ(analytics.events.size(), 1u) << Errors();
    EXPECT_EQ(analytics.events[0].status, ProgressionStatus::Start);
    EXPECT_EQ(analytics.events[0].text, "StartGame");
    EXPECT_TRUE(gamingOpenAtEvent);
    EXPECT_FALSE(beginOpenAtEvent) << "the begin panel was closed with the others";

    Step();
    EXPECT_EQ(Panel(UIPanel::BeginPanel), nullptr) << "a closed panel is destroyed";
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(BeginPanelTest, TapsOnTheTopRowDoNotStartTheGame) {
    Open();
    // These elements lie on the same panel as the start area, so a tap on them must not pass
    // through and count as a start.
    TapElement("BeginPanel/Level/Text");
    TapElement("BeginPanel/Money");
    EXPECT_TRUE(analytics.events.empty());
    GameObject* begin = Panel(UIPanel::BeginPanel);
    ASSERT_NE(begin, nullptr);
    EXPECT_TRUE(begin->activeInHierarchy());
}

}  // namespace
