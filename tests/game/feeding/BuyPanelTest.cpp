// The buy panel: filling the tier buttons for a food, and movement coming back when it closes.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feeding/BuyPanel.h"
#include "game/feeding/BuyTrigger.h"
#include "game/state/GameData.h"
#include "tests/game/feeding/FeedingTestSupport.h"

using feeding_test::FeedingTest;

namespace {

// Loads the panel's scene for each test and reads its buttons by object path. Tiers count from 1,
// so the price of the second is the text at "BuyPanel/Tier2/Cost".
class BuyPanelTest : public FeedingTest {
protected:
    void SetUp() override {
        LoadScene(feeding_test::BuyPanelJson());
        // One frame lets the loaded scene run before a test touches it.
        Frames(1);
    }
    BuyPanel* Panel() { return Object("BuyPanel")->GetComponent<BuyPanel>(); }
    std::string TextOf(int tier, const char* part) {
        return Object("BuyPanel/Tier" + std::to_string(tier) + "/" + part)->GetComponent<engine::Text>()->text();
    }
    std::string IconOf(int tier) {
        return Object("BuyPanel/Tier" + std::to_string(tier) + "/Icon")->GetComponent<engine::Image>()->sprite;
    }
};

}  // namespace

TEST_F(BuyPanelTest, OpeningForAFoodShowsEachTiersIconPowerAndCurrentPrice) {
    ASSERT_EQ(Panel()->triggers.size(), 3u) << "the close control is no tier";
    // Set before the panel opens, so the 77 expected for the second tier shows that the price is
    // read from the game data at that moment.
    GameData::SetMeat2(77);
    Panel()->OpenPanel(FoodTag::Meat);
    const char* icons[] = {"meat1", "meat2", "meat3"};
    const char* powers[] = {"12", "15", "18"};
    const char* prices[] = {"40", "77", "60"};
    for (int tier = 1; tier <= 3; ++tier) {
        // Tiers start at 1 and the arrays at 0, hence the minus one.
        EXPECT_EQ(IconOf(tier), icons[tier - 1]);
        EXPECT_EQ(TextOf(tier, "Add"), powers[tier - 1]);
        EXPECT_EQ(TextOf(tier, "Cost"), prices[tier - 1]);
        EXPECT_EQ(Object("BuyPanel/Tier" + std::to_string(tier))->GetComponent<BuyTrigger>()->curTag, FoodTag::Meat);
    }
}

TEST_F(BuyPanelTest, AFoodWithoutARecordIsReportedAndLeavesTheButtonsAsTheyWere) {
    // Gives the buttons known contents first. The log capture starts after this, so it counts only
    // what the second call reports.
    Panel()->OpenPanel(FoodTag::Orange);
    engine::CaptureLogSink logs;
    Panel()->OpenPanel(FoodTag::Chip);
    // One error for each of the three tiers.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "of Chip"), 3);
    EXPECT_EQ(TextOf(1, "Cost"), "10");
    EXPECT_EQ(Object("BuyPanel/Tier1")->GetComponent<BuyTrigger>()->curTag, FoodTag::Orange);
}

TEST_F(BuyPanelTest, ClosingThePanelGivesTheCharacterItsMovementBack) {
    // Movement is blocked by hand here, and the panel is closed by switching its object off, so
    // the return of movement must come from the deactivation itself and not from a particular
    // button.
    Player()->SetCanMove(false);
    Object("BuyPanel")->SetActive(false);
    EXPECT_TRUE(Player()->CanMove());
}
