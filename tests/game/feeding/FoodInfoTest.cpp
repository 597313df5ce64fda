// Shop zones: 0.3 s of standing still asks for the buy panel once per visit and stops the character;
// walking resets the wait, and only leaving the zone arms it again.
#include <gtest/gtest.h>

#include <vector>

#include "game/feeding/FoodInfo.h"
#include "tests/game/feeding/FeedingTestSupport.h"

using feeding_test::FeedingTest;
using feeding_test::kStep;

namespace {

struct PanelRequests {
    std::vector<FoodTag> tags;
    void Open(FoodTag tag) { tags.push_back(tag); }
};

class FoodInfoTest : public FeedingTest {
protected:
    // The character starts inside a Meat shop; a Chip shop further off holds a crate that is no player.
    void SetUp() override {
        LoadScene(R"(
            {"name": "MeatShop", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]},
                                                {"type": "FoodInfo", "curTag": "Meat"}]},
            {"name": "ChipShop", "transform": {"position": [6, 0, 0]},
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]},
                            {"type": "FoodInfo", "curTag": "Chip"}]},
            {"name": "Crate", "transform": {"position": [6, 0, 0]},
             "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");
        Events()->OnOpenBuyPanel.AddListener(&requests, &PanelRequests::Open);
    }

    // 0.3 in 32-bit float is a hair above 15 steps of 0.02, so the panel opens on the 16th still step.
    static constexpr int kStepsBefore = 14;
    static constexpr int kStepsBy = 16;

    PanelRequests requests;
};

}  // namespace

TEST_F(FoodInfoTest, StandingStillForThreeTenthsOfASecondAsksForThePanelOnceAndStopsTheCharacter) {
    Frames(kStepsBefore, kStep);
    EXPECT_TRUE(requests.tags.empty());
    EXPECT_TRUE(Player()->CanMove());
    Frames(kStepsBy - kStepsBefore, kStep);
    EXPECT_EQ(requests.tags, std::vector<FoodTag>{FoodTag::Meat}) << "the crate in the chip shop counts for nothing";
    EXPECT_FALSE(Player()->CanMove());
    Frames(50, kStep);
    EXPECT_EQ(requests.tags.size(), 1u);
}

TEST_F(FoodInfoTest, WalkingInsideTheZoneStartsTheWaitAgain) {
    Frames(10, kStep);  // 0.2 s of standing
    Press({0.5f, 0.5f});
    Frames(1, kStep);
    MoveTo({0.6f, 0.5f});
    Frames(3, kStep);
    input.Release();
    Frames(1, kStep);  // this step still walks; standing counts from the next one
    Frames(kStepsBefore, kStep);
    EXPECT_TRUE(requests.tags.empty()) << "the 0.2 s before the walk do not count";
    Frames(kStepsBy - kStepsBefore, kStep);
    EXPECT_EQ(requests.tags.size(), 1u);
}

TEST_F(FoodInfoTest, AfterThePanelClosesStandingStillDoesNotReopenItUntilThePlayerHasLeft) {
    Frames(kStepsBy, kStep);
    ASSERT_EQ(requests.tags.size(), 1u);
    Player()->SetCanMove(true);  // the panel was closed
    Frames(50, kStep);
    EXPECT_EQ(requests.tags.size(), 1u);

    Object("Player")->transform()->SetPosition({0, 0, 4});
    Frames(3, kStep);
    EXPECT_EQ(requests.tags.size(), 1u);
    Object("Player")->transform()->SetPosition({0, 0, 0});
    // Leaving does not refill the wait, so standing still on the way back in opens it at once.
    Frames(1, kStep);
    EXPECT_EQ(requests.tags.size(), 2u);
}
