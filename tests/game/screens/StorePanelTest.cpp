// The skin store: the strip of sub-pages with its dots, swipes, choosing a skin, the random unlock with
// its slowing highlight, the add-money flight and the close back to the begin panel.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/screens/SkinData.h"
#include "game/screens/SkinUiData.h"
#include "game/screens/StoreScrollPage.h"
#include "game/screens/StoreUiItem.h"
#include "game/screens/ViewBeginPanel.h"
#include "game/screens/ViewStorePanel.h"
#include "game/ui/UIPanel.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "view/VL_Controller.h"

using engine::GameObject;

namespace {

// Opens the real store panel and reaches its strip and cells by index. Preferences that should
// shape the panel are set before Open, while the strip tests build strips of their own with
// CreatePage and made-up skins.
class StorePanelTest : public screens_test::ScreensTest {
protected:
    // Makes the whole scene, so it is called once a test. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value. The reference is good only until the
    // store is closed.
    ViewStorePanel& Open() {
        MakeScene();
        Ui().OpenViewAndCloseOther(UIPanel::StorePanel, true, {});
        auto* module = Ui().GetViewModule<ViewStorePanel>(UIPanel::StorePanel);
        EXPECT_NE(module, nullptr) << Errors();
        EXPECT_NE(module->CurrentPage(), nullptr) << Errors();
        return *module;
    }
    static StoreScrollPage& Strip(const ViewStorePanel& panel) { return *panel.CurrentPage(); }
    // Cells are numbered across the whole strip, not within a sub-page, so cell 6 is the first of
    // the second page. An index past the end throws.
    static StoreUiItem& Cell(const ViewStorePanel& panel, int i) { return *Strip(panel).StoreUiItems().at(i); }
    static bool Highlighted(const StoreUiItem& cell) { return cell.selectImg->activeSelf(); }
    static bool Masked(const StoreUiItem& cell) { return cell.maskObj->activeSelf(); }
    // Falls back to 10 when nothing has been stored.
    int Money() const { return prefs.GetInt("PlayerMoney", 10); }
    // Swipes the strip by calling its drag hooks with pointer positions dx apart.
    static void Swipe(StoreScrollPage& strip, float dx, float dy = 0.0f) {
        engine::PointerEventData e;
        e.position = {500.0f, 900.0f};
        strip.OnBeginDrag(e);
        e.position += glm::vec2(dx, dy);
        // Only the start and end positions reach the strip, with no drag calls between. A negative
        // dx is a swipe to the left, towards the next page.
        strip.OnEndDrag(e);
    }
    // Steps until the random unlock has ended; the frames it took, or -1.
    int FramesUntilUnlockEnds(StoreScrollPage& strip, std::vector<StoreUiItem*>* highlights = nullptr) {
        // The limit of 400 frames, about 6.7 s, turns an unlock that never ends into a -1 instead
        // of a hang.
        for (int frame = 1; frame <= 400; ++frame) {
            Step();
            StoreUiItem* now = strip.SelectUiItem();
            // A highlight is noted only when it differs from the last one, since it rests on a
            // cell for several frames. The list length therefore equals the number of steps only
            // with two or more candidates; a single one would give one entry however often it was
            // lit.
            if (highlights && (highlights->empty() || highlights->back() != now)) highlights->push_back(now);
            // Checked after the highlight is noted, so the list includes the cell it stops on.
            if (strip.CanControl()) return frame;
        }
        return -1;
    }
    // Indices run from 0 and only the first skin is unlocked, like a fresh install.
    static std::vector<std::shared_ptr<SkinUiData>> Skins(int count) {
        std::vector<std::shared_ptr<SkinUiData>> out;
        for (int i = 0; i < count; ++i) out.push_back(std::make_shared<SkinUiData>(SkinIcon{}, i, i == 0, false));
        return out;
    }
};

TEST_F(StorePanelTest, AFreshInstallShowsSkinZeroUnlockedAndChosenAndEveryOtherLocked) {
    prefs.SetInt("PlayerMoney", 77);
    ViewStorePanel& panel = Open();
    const auto skins = SkinData::Load();
    ASSERT_NE(skins, nullptr);
    // With six cells a page, 14 skins fill two pages and put two on a third. The page count
    // checked below also keeps the total at 18 or fewer.
    ASSERT_GE(skins->SkinDatas().size(), 14u) << "three sub-pages of skins";
    StoreScrollPage& strip = Strip(panel);
    ASSERT_EQ(strip.StoreUiItems().size(), skins->SkinDatas().size());
    EXPECT_EQ(strip.SubPageCount(), 3);
    for (size_t i = 0; i < strip.StoreUiItems().size(); ++i) {
        const StoreUiItem& cell = Cell(panel, static_cast<int>(i));
        EXPECT_EQ(cell.Data->Index, skins->SkinDatas()[i].index);
        // Skin 0 counts as unlocked and chosen although the test stores neither, so both come from
        // defaults.
        EXPECT_EQ(Masked(cell), i != 0) << "cell " << i;
        EXPECT_EQ(cell.btn->interactable(), i == 0) << "a locked cell cannot be tapped";
        EXPECT_EQ(Highlighted(cell), i == 0);
    }
    EXPECT_EQ(strip.SelectUiItem(), &Cell(panel, 0));
    EXPECT_EQ(panel.mMoneyAmountText->text(), "77");
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(StorePanelTest, SubPagesOfSixWithADotEachAndTheStripAsWideAsThePages) {
    const struct {
        int skins;
        int pages;
        float per;
        // The step between pages is 1 / (pages - 1) of the scroll range, and 0 for a single page.
        // Seven skins make two pages a full 1.0 apart with one cell on the last; thirteen make
        // three pages 0.5 apart, again with one cell left over.
        int lastPageCells;
    } rows[] = {{6, 1, 0.0f, 6}, {7, 2, 1.0f, 1}, {13, 3, 0.5f, 1}};
    ViewStorePanel& panel = Open();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.skins) + " skins");
        StoreScrollPage* strip = panel.CreatePage();
        ASSERT_NE(strip, nullptr);
        strip->Init(Skins(row.skins));
        EXPECT_EQ(strip->SubPageCount(), row.pages);
        EXPECT_EQ(strip->MaxPerIndex(), row.pages);
        EXPECT_FLOAT_EQ(strip->Per(), row.per);
        GameObject* group = strip->group->gameObject();
        ASSERT_EQ(group->childCount(), row.pages);
        EXPECT_EQ(group->GetChild(row.pages - 1)->childCount(), row.lastPageCells);
        // Three 252 cells, two 40 gaps and 42 of margin on each side a page, 80 between pages.
        const float width = 80.0f * (row.pages - 1) + 920.0f * row.pages;
        EXPECT_FLOAT_EQ(strip->PageWidth(), width);
        EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(group->transform())->rect().width, width);
        GameObject* dots = strip->pointsParent.Get();
        ASSERT_EQ(dots->childCount(), row.pages);
        for (int i = 0; i < row.pages; ++i)
            EXPECT_EQ(dots->GetChild(i)->GetChild(0)->activeSelf(), i != 0) << "every dot but the shown page's is marked";

        // Swipes: at most one page each, never past either end.
        Swipe(*strip, 300.0f);
        EXPECT_EQ(strip->GetCurrentPageIndex(), 0) << "right on the first page";
        Swipe(*strip, -900.0f);
        EXPECT_EQ(strip->GetCurrentPageIndex(), row.pages > 1 ? 1 : 0) << "a long swipe flips one page";
        // The strip has not moved yet, as no frame has run since the swipe; what is checked is the
        // position it will ease towards.
        EXPECT_FLOAT_EQ(strip->TargetPos(), strip->GetNeighbor(strip->GetCurrentPageIndex()));
        Swipe(*strip, 0.0f, 200.0f);
        EXPECT_EQ(strip->GetCurrentPageIndex(), row.pages > 1 ? 1 : 0) << "no horizontal movement";
        // Five units are enough to flip, as only the direction counts. Four swipes are more than
        // the three-page strip needs to get from page 1 to page 2, so the extra ones push against
        // the end.
        for (int i = 0; i < 4; ++i) Swipe(*strip, -5.0f);
        EXPECT_EQ(strip->GetCurrentPageIndex(), row.pages - 1) << "left on the last page";
        for (int i = 0; i < row.pages; ++i)
            EXPECT_EQ(dots->GetChild(i)->GetChild(0)->activeSelf(), i != row.pages - 1);
        if (row.pages == 1) {
            EXPECT_FLOAT_EQ(strip->TargetPos(), 0.0f) << "one page never moves";
        }
        engine::Destroy(strip->gameObject());
        Step();
    }
}

// Goes through the pointer and the event system instead of calling the drag hooks, so it also
// covers how a drag that starts on a cell's button reaches the strip.
TEST_F(StorePanelTest, ARealDragOnTheCellsFlipsThePageAndTheStripEasesThere) {
    ViewStorePanel& panel = Open();
    StepSeconds(0.6f);  // slid in
    StoreScrollPage& strip = Strip(panel);
    const glm::vec2 centre =
        static_cast<engine::RectTransform*>(Cell(panel, 4).transform())->worldRect().center();
    pointer.Press(centre.x, centre.y);
    Step();
    // Ten moves of 30 with a frame after each add up to 300 to the left, so the event system sees
    // a drag and not a jump.
    for (int i = 1; i <= 10; ++i) {
        pointer.MoveTo(centre.x - 30.0f * i, centre.y);
        Step();
    }
    pointer.Release();
    Step();
    EXPECT_EQ(strip.GetCurrentPageIndex(), 1);
    EXPECT_FALSE(Highlighted(Cell(panel, 4))) << "the drag cancelled the tap";
    Step(40);
    // Page 1 of three sits halfway along the scroll range. The 40 frames, about 0.67 s, give the
    // easing time to get there, and the tolerance allows for its tail.
    EXPECT_NEAR(strip.scroll->horizontalNormalizedPosition(), 0.5f, 1e-3f);
}

TEST_F(StorePanelTest, TappingAnUnlockedCellChoosesItAndAStoredChoiceWithNoSkinHighlightsNothing) {
    // No skin has index 99, so the stored choice matches no cell. Skin 2 is stored as unlocked to
    // give a second cell that can be tapped.
    prefs.SetInt("CurSelectSkinIndex", 99);
    prefs.SetInt("Skin2", 1);
    ViewStorePanel& panel = Open();
    StepSeconds(0.6f);
    for (const auto& cell : Strip(panel).StoreUiItems()) EXPECT_FALSE(Highlighted(*cell));
    EXPECT_EQ(Strip(panel).SelectUiItem(), nullptr);

    // The path names no index and finds the first page's first cell, skin 0, as the stored choice
    // shows afterwards. This one is a real tap; the later ones click the button directly.
    TapElement("StorePanel/Main/BG/StoreScrollPage/Viewport/Group/StoreSubPage/StoreRandomUnlockUiItem");
    EXPECT_EQ(prefs.GetInt("CurSelectSkinIndex", -1), 0);
    Cell(panel, 2).btn->Click();
    EXPECT_EQ(prefs.GetInt("CurSelectSkinIndex", -1), 2);
    int highlighted = 0;
    // Each true adds one, so the sum counts the highlighted cells and shows that the earlier
    // highlight was taken away.
    for (const auto& cell : Strip(panel).StoreUiItems()) highlighted += Highlighted(*cell);
    EXPECT_EQ(highlighted, 1);
    EXPECT_TRUE(Highlighted(Cell(panel, 2)));
    Cell(panel, 3).btn->Click();  // locked: not interactable
    EXPECT_EQ(prefs.GetInt("CurSelectSkinIndex", -1), 2);
}

TEST_F(StorePanelTest, TheRandomUnlockNeedsTheFullPriceAndALockedSkinOnTheShownPage) {
    // One short of the price of 150.
    prefs.SetInt("PlayerMoney", 149);
    ViewStorePanel& panel = Open();
    panel.mRandomUnlockBtn->Click();
    EXPECT_EQ(Money(), 149);
    EXPECT_TRUE(Strip(panel).CanControl());

    // Every skin of the first page unlocked: nothing to win, no money taken.
    prefs.SetInt("PlayerMoney", 1000);
    // Skin 0 is already unlocked, so cells 1 to 5 complete the page. The other pages still hold
    // locked skins, which shows that only the page on view is considered.
    for (int i = 1; i < 6; ++i) Cell(panel, i).SetUnlock();
    EXPECT_EQ(Strip(panel).GetCurPageLockAmount(), 0);
    panel.mRandomUnlockBtn->Click();
    EXPECT_EQ(Money(), 1000);
    EXPECT_TRUE(Strip(panel).CanControl());
}

TEST_F(StorePanelTest, AtOneFiftyTheMoneyGoesAtOnceAndASkinOfTheShownPageIsWonAboutTwoSecondsLater) {
    // Exactly the price, so the comparison has to accept equality.
    prefs.SetInt("PlayerMoney", 150);
    ViewStorePanel& panel = Open();
    StoreScrollPage& strip = Strip(panel);
    Swipe(strip, -200.0f);  // the second page: skins 6 to 11, all locked
    ASSERT_EQ(strip.GetCurPageLockAmount(), 6);
    panel.mRandomUnlockBtn->Click();
    EXPECT_EQ(Money(), 0) << "paid at the press";
    // The draw is settled at the press and stored together with the payment; the running highlight
    // only reveals it. Leaving the game halfway therefore costs the player nothing.
    const int drawn = prefs.GetInt("CurSelectSkinIndex", -1);
    EXPECT_GE(drawn, 6) << "the winner is unlocked and chosen with the payment";
    EXPECT_LE(drawn, 11);
    EXPECT_EQ(prefs.GetInt("Skin" + std::to_string(drawn), 0), 1);
    EXPECT_TRUE(Masked(Cell(panel, drawn))) << "the highlight has yet to show it";
    EXPECT_EQ(panel.mMoneyAmountText->text(), "0");
    EXPECT_FALSE(strip.CanControl());

    // Ignored while the highlight runs: closing, adding money, swiping, a second unlock.
    prefs.SetInt("PlayerMoney", 500);
    // With 500 in hand the second unlock could be paid for, so it is the running highlight that
    // turns it down and not the lack of money.
    panel.mRandomUnlockBtn->Click();
    panel.mAddMoneyRVBtn->Click();
    panel.mCloseBtn->Click();
    Swipe(strip, 300.0f);
    EXPECT_EQ(Money(), 500);
    EXPECT_EQ(strip.GetCurrentPageIndex(), 1);

    const int frames = FramesUntilUnlockEnds(strip);
    // At least 96 frames and at most 126.
    EXPECT_GE(frames / 60.0f, 1.6f);
    // Six candidates: R is 12 to 17, about 1.6 to 1.9 s of pauses, which whole frames stretch to 1.7-2.1 s.
    EXPECT_LE(frames / 60.0f, 2.1f);
    const int won = prefs.GetInt("CurSelectSkinIndex", -1);
    EXPECT_EQ(won, drawn);
    EXPECT_EQ(prefs.GetInt("Skin" + std::to_string(won), 0), 1);
    // The mask comes off the winner alone once the highlight has stopped, and the other five stay
    // locked.
    for (int i = 6; i < 12; ++i) EXPECT_EQ(Masked(Cell(panel, i)), i != won) << "cell " << i;
    EXPECT_TRUE(Highlighted(Cell(panel, won)));
    EXPECT_TRUE(Cell(panel, won).btn->interactable());
    // Coins from an accepted add-money press land within 1.4 s, sooner than the 1.6 s that have
    // passed at least, so they would have shown here as 650.
    EXPECT_EQ(Money(), 500);
    EXPECT_EQ(Ui().GetViewModule<ViewStorePanel>(UIPanel::StorePanel), &panel) << "the close was ignored";
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(StorePanelTest, TheHighlightStepsRRangeOverTheCandidatesAndEachCanWin) {
    // With m candidates the highlight makes R = (8 - m) m + [0, m) steps and stops on the last it lit.
    prefs.SetInt("PlayerMoney", 1 << 30);
    ViewStorePanel& panel = Open();
    for (int m = 2; m <= 6; ++m) {
        SCOPED_TRACE(std::to_string(m) + " candidates");
        std::set<int> winners;
        // Fixed seeds make the draws the same on each run, so the check that each candidate wins
        // at least once cannot fail by chance.
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            // Page one with exactly m locked skins, 6 - m .. 5.
            StoreScrollPage* strip = panel.CreatePage();
            std::vector<std::shared_ptr<SkinUiData>> data;
            // Skins below 6 - m are unlocked. With m = 2 that leaves indices 104 and 105 as
            // candidates. Numbering from 100 keeps these skins apart from the real ones in the
            // preferences.
            for (int i = 0; i < 6; ++i) data.push_back(std::make_shared<SkinUiData>(SkinIcon{}, 100 + i, i < 6 - m, false));
            strip->Init(data);
            // Seeded right before the click, so that what the setup may draw cannot shift the
            // result.
            engine::Random::Seed(seed);
            strip->OnRandomBtnClick(150);
            std::vector<StoreUiItem*> highlights;
            ASSERT_GT(FramesUntilUnlockEnds(*strip, &highlights), 0);
            const int R = static_cast<int>(highlights.size());
            // For m = 2 the range is 12 to 13 steps, for m = 4 it is 16 to 19 and for m = 6 it is
            // 12 to 17.
            EXPECT_GE(R, (8 - m) * m);
            EXPECT_LT(R, (8 - m) * m + m);
            // The highlight walks the candidates in order and wraps round. With m = 6, 12 steps
            // end on c = 11, which is 11 % 6 = 5 and so skin 105, while 13 steps end on skin 100.
            // The m possible step counts thus end on m different skins, one each.
            for (int c = 0; c < R; ++c) EXPECT_EQ(highlights[c]->Data->Index, 100 + 6 - m + c % m);
            const int won = prefs.GetInt("CurSelectSkinIndex", -1);
            EXPECT_EQ(won, highlights.back()->Data->Index);
            winners.insert(won);
            engine::Destroy(strip->gameObject());
        }
        EXPECT_EQ(static_cast<int>(winners.size()), m) << "every candidate can win";
    }
}

TEST_F(StorePanelTest, OneLockedSkinIsWonAfterPointFourSeconds) {
    prefs.SetInt("PlayerMoney", 150);
    // Skin 0 is unlocked by default, so storing 1 to 4 leaves only skin 5 locked on the first
    // page.
    for (int i = 1; i < 5; ++i) prefs.SetInt("Skin" + std::to_string(i), 1);
    ViewStorePanel& panel = Open();
    panel.mRandomUnlockBtn->Click();
    // The two steps are 21 and 6 frames, which puts the checks at 0.35 s and 0.45 s, on either
    // side of the 0.4 s pause.
    StepSeconds(0.35f);
    EXPECT_TRUE(Masked(Cell(panel, 5)));
    StepSeconds(0.1f);
    EXPECT_FALSE(Masked(Cell(panel, 5)));
    EXPECT_TRUE(Highlighted(Cell(panel, 5)));
    EXPECT_EQ(prefs.GetInt("Skin5", 0), 1);
    EXPECT_EQ(prefs.GetInt("CurSelectSkinIndex", -1), 5);
    EXPECT_TRUE(Strip(panel).CanControl());
}

// The presses are 0.2 s apart and their flights overlap, so each has to pay for itself. The checks
// fall 1.2, 1.4 and 1.7 s after the first press: none landed, the first landed, both landed.
TEST_F(StorePanelTest, AddMoneyPaysOneFiftyPerPressWhenItsCoinsLand) {
    prefs.SetInt("PlayerMoney", 10);
    ViewStorePanel& panel = Open();
    StepSeconds(0.6f);
    panel.mAddMoneyRVBtn->Click();
    StepSeconds(0.2f);
    panel.mAddMoneyRVBtn->Click();
    StepSeconds(1.0f);
    EXPECT_EQ(Money(), 10) << "nothing before the coins land";
    StepSeconds(0.2f);
    // 10 + 150; the second press was only 1.2 s ago and has not paid yet.
    EXPECT_EQ(Money(), 160);
    EXPECT_EQ(panel.mMoneyAmountText->text(), "160");
    StepSeconds(0.3f);
    EXPECT_EQ(Money(), 310);
    EXPECT_EQ(panel.mMoneyAmountText->text(), "310");
}

TEST_F(StorePanelTest, TheBodySlidesInAndCloseSlidesItOutToTheBeginPanel) {
    ViewStorePanel& panel = Open();
    // Read before any further frame runs, so this is the starting place below the resting height
    // of 955.
    EXPECT_FLOAT_EQ(panel.mMain->anchoredPosition().y, -2000.0f);
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(panel.mMain->anchoredPosition().y, 955.0f);
    panel.mCloseBtn->Click();
    // Halfway out: the body has left its place, but the begin panel is not opened until the slide
    // is over.
    StepSeconds(0.3f);
    EXPECT_LT(panel.mMain->anchoredPosition().y, 955.0f);
    EXPECT_EQ(Ui().GetViewModule<ViewBeginPanel>(UIPanel::BeginPanel), nullptr);
    StepSeconds(0.3f);
    EXPECT_NE(Ui().GetViewModule<ViewBeginPanel>(UIPanel::BeginPanel), nullptr);
    // The store is looked for one frame after the begin panel has been found, which gives its
    // removal time to finish.
    Step();
    EXPECT_EQ(Ui().GetViewModule<ViewStorePanel>(UIPanel::StorePanel), nullptr) << "the store is gone";
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

// The free coins land on the money plate's coin icon at every window size, not on the plate's pivot,
// which is the plate's outer corner next to the screen's edge.
class CoinLandingTest : public StorePanelTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // The screen size is static and outlives the test. Putting it back in the destructor works
    // even when an assertion has left the test early.
    ~CoinLandingTest() override { engine::Canvas::SetScreenSize(1080, 1920); }
};

TEST_P(CoinLandingTest, TheFreeCoinsLandOnTheCoinIconOfTheMoneyPlate) {
    const glm::ivec2 size = GetParam();
    // Set before the scene is made, so the canvas is laid out at this size from its first frame.
    engine::Canvas::SetScreenSize(size.x, size.y);
    ViewStorePanel& panel = Open();
    StepSeconds(0.6f);
    panel.mAddMoneyRVBtn->Click();
    StepSeconds(1.4f);
    // No money is stored beforehand, so this is the default of 10 plus one payment. It also proves
    // the flight is over before the coins are measured.
    ASSERT_EQ(Money(), 160) << "the coins have landed";

    GameObject* icon = canvas->FindChild("StorePanel/Money/Icon");
    ASSERT_NE(icon, nullptr);
    const engine::Rect iconRect = static_cast<engine::RectTransform*>(icon->transform())->worldRect();
    // A transform's position is its pivot, which for the plate is the corner the coins must not
    // land on.
    const glm::vec3 plateCorner = canvas->FindChild("StorePanel/Money")->transform()->position();
    GameObject* effect = canvas->FindChild("CoinRewardEffect");
    ASSERT_NE(effect, nullptr) << "the effect stays, hidden, beside the panels";
    ASSERT_EQ(effect->childCount(), ViewStorePanel::kRewardCoins);
    for (int i = 0; i < effect->childCount(); ++i) {
        const glm::vec3 coin = effect->GetChild(i)->transform()->position();
        EXPECT_NEAR(coin.x, iconRect.center().x, 0.5f) << "coin " << i;
        EXPECT_NEAR(coin.y, iconRect.center().y, 0.5f) << "coin " << i;
        // Rules out the pivot for good: a coin has to be more than an icon's width away from it,
        // far beyond the half-unit tolerance above.
        EXPECT_GT(glm::distance(glm::vec2(coin), glm::vec2(plateCorner)), iconRect.width) << "coin " << i;
    }
    EXPECT_LT(iconRect.x + iconRect.width, static_cast<float>(size.x)) << "the icon is on the screen";
    EXPECT_LT(iconRect.y + iconRect.height, static_cast<float>(size.y));
}

// Two portrait sizes of the same 9:16 shape, a taller one and a landscape one, so both scale and
// aspect ratio vary.
INSTANTIATE_TEST_SUITE_P(WindowSizes, CoinLandingTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(1080, 1920),
                                           glm::ivec2(1920, 1080)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // names such as 540x960.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
