// The power label: its text, and the player's label following its anchor from start-up.
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/scene3d/PositionConstraint.h"
#include "engine/ui/WorldText.h"
#include "game/feeding/SpeedShow.h"
#include "game/state/GameData.h"
#include "tests/game/feeding/FeedingTestSupport.h"

using feeding_test::FeedingTest;

using SpeedShowTest = FeedingTest;

TEST_F(SpeedShowTest, TheLabelShowsThePowerIconFollowedByThePower) {
    LoadScene();
    Frames(1);
    // A separate copy of the template, so the texts checked do not depend on the player's own
    // label or its counting.
    auto* label = engine::Instantiate(engine::Resources::Load("Prefabs/SpeedShow"))->GetComponent<SpeedShow>();
    ASSERT_NE(label, nullptr);
    for (const auto& [power, text] : {std::pair{0, "<sprite=0>0"}, std::pair{-3, "<sprite=0>-3"},
                                      std::pair{2147483647, "<sprite=0>2147483647"}}) {
        label->RefreshSpeedNum(power);
        EXPECT_EQ(label->speedNum->text(), text);
    }
    // tar must be the constraint on the label's own object, since that is what makes it follow an
    // anchor.
    EXPECT_EQ(label->tar(), label->GetComponent<engine::PositionConstraint>());
}

TEST_F(SpeedShowTest, ThePlayersLabelIsMadeAtStartUpShowsTheStoredPowerAndFollowsItsAnchor) {
    // Stored before start-up, because the label takes its first text from there.
    GameData::SetPlayerPower(7);
    LoadScene();
    Frames(1);
    SpeedShow* label = Player()->curSpeedShow.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->speedNum->text(), "<sprite=0>7");
    // Exactly one source: a second one would pull the label to a point between the two.
    EXPECT_EQ(label->tar()->sources.size(), 1u);
    EXPECT_EQ(label->tar()->sources[0].source.Get(), Object("Player/Show"));

    Object("Player")->transform()->SetPosition({3, 0, -1});
    Frames(1);
    // Expected 2 units above the player, at the anchor, and within the one frame after the move,
    // so the label does not trail behind.
    EXPECT_EQ(label->transform()->position(), glm::vec3(3, 2, -1));
}

TEST_F(SpeedShowTest, ALabelAssignedInTheSceneIsNeitherReplacedNorRefreshed) {
    LoadScene(R"({"name": "OwnLabel", "components": [{"type": "PositionConstraint"}, {"type": "SpeedShow"}],
                  "children": [{"name": "Num", "components": [{"type": "WorldText", "text": "mine"}]}]})");
    // Assigned between loading and the first frame, because that frame is when start-up decides
    // whether to make a label.
    Player()->curSpeedShow = Object("OwnLabel")->GetComponent<SpeedShow>();
    Frames(1);
    EXPECT_EQ(Object("SpeedShow"), nullptr) << "no copy of the template";
    // The scene's own text must survive start-up.
    EXPECT_EQ(Object("OwnLabel/Num")->GetComponent<engine::WorldText>()->text(), "mine");
}
