// Buying a tier: money, the saved pieces, the piece on the character, the price growth and the refusal
// when the money is short.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/feeding/BuyPanel.h"
#include "game/feeding/BuyTrigger.h"
#include "game/state/GameData.h"
#include "game/state/Haptics.h"
#include "game/state/SoundCue.h"
#include "tests/game/feeding/FeedingTestSupport.h"
#include "tests/support/BatchWatcher.h"
#include "tests/support/RecordingVibration.h"

using feeding_test::FeedingTest;
using testing_support::BatchWatcher;

namespace {

// A listener target for channels that take an object and a member function. The channel is given
// its address, so it must stay alive while the channel can still fire.
struct Counter {
    int count = 0;
    void Hit() { ++count; }
};

// Lists the prices tag by tag with three tiers each, so a price sits at tag * 3 + tier. The tier
// counts from 0 here, while Buy and CostText count from 1 as the scene's object names do.
std::vector<int> AllPrices() {
    std::vector<int> prices;
    for (int tag = 0; tag < kFoodTagCount; ++tag)
        for (int tier = 0; tier < 3; ++tier) prices.push_back(GameData::FoodCost(static_cast<FoodTag>(tag), tier));
    return prices;
}

class BuyTriggerTest : public FeedingTest {
protected:
    void SetUp() override {
        LoadScene(feeding_test::BuyPanelJson());
        // Seeding has to be over before a test sets its own prices.
        Frames(1);  // the prices are seeded
        Events()->OnMoneyChange.AddListener(&moneyChanges, &Counter::Hit);
    }
    // Buys through the button's click, so the test covers the button's wiring as well as the
    // purchase.
    void Buy(int tier) {
        Object("BuyPanel/Tier" + std::to_string(tier) + "/Button")->GetComponent<engine::Button>()->Click();
    }
    std::string CostText(int tier) { return Object("BuyPanel/Tier" + std::to_string(tier) + "/Cost")->GetComponent<engine::Text>()->text(); }
    BuyPanel* Panel() { return Object("BuyPanel")->GetComponent<BuyPanel>(); }
    int PieceCount() { return static_cast<int>(Pieces(0).size() + Pieces(1).size() + Pieces(2).size()); }

    Counter moneyChanges;
};

}  // namespace

TEST_F(BuyTriggerTest, APurchaseNeedsTheWholePriceAndOtherwiseChangesNothing) {
    struct Row {
        int money, price;
        bool bought;
        int moneyAfter, priceAfter;
    };
    // An exact match is enough: 10 - 10 leaves 0 and the price grows to 10 x 1.5 = 15. In the last
    // row INT_MAX + 5 would overflow, so the money stays at INT_MAX, and -7.5 rounds to the even
    // -8.
    const Row rows[] = {
        {10, 10, true, 0, 15},
        {9, 10, false, 9, 10},
        {INT_MAX, -5, true, INT_MAX, -8},  // a negative price is bad data; it must not wrap the money
    };
    // The rows share one scene and one set of preferences, so each sets its own start. Pieces,
    // money events and power carry over from row to row, so they are compared with counts taken
    // just before the purchase.
    for (const Row& r : rows) {
        GameData::SetPlayerMoney(r.money);
        GameData::SetOrange1(r.price);
        GameData::SetCurFoods("");
        GameData::SetHaveBuyFood(0);
        // Opened after the prices are set, so the panel shows this row's price.
        Panel()->OpenPanel(FoodTag::Orange);
        const int pieces = PieceCount();
        const int changes = moneyChanges.count;
        const int power = Player()->CurPower();

        Buy(1);
        EXPECT_EQ(GameData::PlayerMoney(), r.moneyAfter) << r.money << " at " << r.price;
        EXPECT_EQ(GameData::Orange1(), r.priceAfter);
        EXPECT_EQ(CostText(1), std::to_string(r.priceAfter));
        EXPECT_EQ(GameData::CurFoods(), r.bought ? "3." : "");
        EXPECT_EQ(PieceCount(), pieces + (r.bought ? 1 : 0));
        EXPECT_EQ(moneyChanges.count, changes + (r.bought ? 1 : 0));
        EXPECT_EQ(GameData::HaveBuyFood(), r.bought ? 1 : 0);
        EXPECT_EQ(Player()->CurPower(), power) << "pieces count only through the countdown taps";
    }
}

TEST_F(BuyTriggerTest, BuyingATierRecordsItsPowerAndGrowsOnlyThatTiersPrice) {
    GameData::SetPlayerMoney(100);
    GameData::SetCurFoods("3.");
    Panel()->OpenPanel(FoodTag::Milk);
    // Taken before the purchase and changed in one place, so growth in another tier's or food's
    // price would fail the comparison.
    std::vector<int> expected = AllPrices();
    expected[2 * 3 + 1] = 15;  // Milk2: 10 x 1.5

    Buy(2);
    EXPECT_EQ(GameData::CurFoods(), "3.6.");
    EXPECT_EQ(AllPrices(), expected);
    EXPECT_EQ(GameData::PlayerMoney(), 90);
    // The "3." saved beforehand put no piece on a holder in this scene, so the new piece does not
    // skip to holder 1.
    EXPECT_EQ(Pieces(0), std::vector<std::string>{"Milk2"}) << "the first piece of this scene goes on holder 0";
}

TEST_F(BuyTriggerTest, ThePanelStaysOpenForMorePurchasesAtTheGrownPrice) {
    GameData::SetPlayerMoney(100);
    Panel()->OpenPanel(FoodTag::Orange);
    Buy(1);  // 10, then the price is 15
    Buy(1);  // 15, then 22.5 rounds to the even 22
    EXPECT_EQ(GameData::PlayerMoney(), 75);
    EXPECT_EQ(CostText(1), "22");
    EXPECT_EQ(GameData::CurFoods(), "3.3.");
    EXPECT_EQ(Pieces(0), std::vector<std::string>{"Orange1"});
    EXPECT_EQ(Pieces(1), std::vector<std::string>{"Orange1"});
    // Two purchases of tier 1 left this tier's price alone: 75 - 30 = 45.
    Buy(3);  // 30 for tier 3
    EXPECT_EQ(GameData::PlayerMoney(), 45);
    EXPECT_EQ(GameData::CurFoods(), "3.3.9.");
    EXPECT_EQ(Pieces(2), std::vector<std::string>{"Orange3"});
}

TEST_F(BuyTriggerTest, APurchaseIsFeltWithVibrateOnAndARefusalNever) {
    testing_support::RecordingVibration motor;
    const auto purchase = Haptics::Pattern(HapticCue::Purchase);
    const std::vector<std::vector<int>> felt{{purchase.begin(), purchase.end()}};
    GameData::SetPlayerMoney(10);
    Panel()->OpenPanel(FoodTag::Orange);
    Buy(1);
    EXPECT_EQ(motor.played, felt);
    Frames(30);
    Buy(1);  // the price grew past the money left
    EXPECT_EQ(motor.played, felt);

    GameData::SetVibrateIsOn(false);
    GameData::SetPlayerMoney(100);
    Buy(1);
    // 100 - 15 = 85: the refused attempt did not raise the price again.
    EXPECT_EQ(GameData::PlayerMoney(), 85);
    EXPECT_EQ(motor.played, felt) << "bought, not felt";
}

TEST_F(BuyTriggerTest, APurchaseIsSavedAsOneTransaction) {
    GameData::SetPlayerMoney(100);
    Panel()->OpenPanel(FoodTag::Orange);
    // Put in place only after the money is set and the panel is open, so the log starts with the
    // first purchase.
    BatchWatcher watcher(prefs);
    engine::Preferences::SetCurrent(&watcher);
    Buy(1);
    Buy(3);
    // The watcher is local, so the current store goes back to prefs before it is destroyed.
    engine::Preferences::SetCurrent(&prefs);
    // The order of the writes matters, and each purchase ends in a single commit. HaveBuyFood is
    // written by the first purchase only, as it is already set by the second.
    const std::vector<std::string> expected = {"PlayerMoney", "CurFoods", "HaveBuyFood", "Orange1", "commit",
                                               "PlayerMoney", "CurFoods", "Orange3",     "commit"};
    EXPECT_EQ(watcher.log, expected);
    EXPECT_EQ(GameData::CurFoods(), "3.9.");
}

namespace {

struct CueLog {
    std::vector<SoundCue> cues;
    void Hear(SoundCue cue) { cues.push_back(cue); }
};

}  // namespace

TEST_F(BuyTriggerTest, ATierTheMoneyDoesNotReachLooksItAndATapOnItIsAnsweredWithoutBuying) {
    CueLog heard;
    SoundCues::Channel().AddListener(&heard, &CueLog::Hear);
    GameData::SetPlayerMoney(12);
    GameData::SetOrange1(10);
    GameData::SetOrange2(12);
    GameData::SetOrange3(13);
    Panel()->OpenPanel(FoodTag::Orange);
    auto trigger = [&](int tier) { return Object("BuyPanel/Tier" + std::to_string(tier))->GetComponent<BuyTrigger>(); };
    EXPECT_TRUE(trigger(1)->affordable());
    EXPECT_TRUE(trigger(2)->affordable()) << "the whole price is enough";
    EXPECT_FALSE(trigger(3)->affordable());

    auto* rect = static_cast<engine::RectTransform*>(trigger(3)->transform());
    // Read before the refusal, because the shake moves this same x.
    const float rest = rect->anchoredPosition().x;
    Buy(3);
    EXPECT_EQ(heard.cues, std::vector<SoundCue>{SoundCue::Refuse});
    EXPECT_EQ(GameData::PlayerMoney(), 12);
    EXPECT_EQ(GameData::CurFoods(), "");
    // The shake swings about the rest position, so a single frame could catch it near zero; the
    // largest distance over 12 frames is what counts.
    float widest = 0.0f;
    for (int f = 0; f < 12; ++f) {
        Frames(1);
        widest = std::max(widest, std::abs(rect->anchoredPosition().x - rest));
    }
    EXPECT_GT(widest, 5.0f) << "the button shakes";
    // If the second shake took the shifted x as its rest position, the button would end up
    // displaced.
    Buy(3);  // again mid-shake: the shake starts over from the same place
    Frames(30);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, rest) << "and ends where it rests";

    // Buying the small one leaves 2: now nothing is in reach, and the purchase is no refusal.
    heard.cues.clear();
    // 12 - 10 leaves 2, against prices of 15, 12 and 13.
    Buy(1);
    EXPECT_EQ(heard.cues, std::vector<SoundCue>{SoundCue::Purchase});
    for (int tier = 1; tier <= 3; ++tier) EXPECT_FALSE(trigger(tier)->affordable()) << tier;
    // Money from elsewhere reaches the panel through the money channel.
    GameData::SetPlayerMoney(100);
    // The test raises the event itself after setting the money, and the open panel must then
    // update all three tiers without being opened again.
    Events()->OnMoneyChange.Invoke();
    for (int tier = 1; tier <= 3; ++tier) EXPECT_TRUE(trigger(tier)->affordable()) << tier;
    // The channel outlives this test while heard is a local, so a listener left behind would be
    // called through a dangling pointer. A failed EXPECT does not end the test, so this line is
    // still reached.
    SoundCues::Channel().RemoveListener(&heard, &CueLog::Hear);
}
