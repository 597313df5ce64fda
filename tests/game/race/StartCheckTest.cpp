// The start line: the hold test, the walk onto the line, the countdown and its labels, the start runners
// appearing, and the reset on return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/device/ScreenAwake.h"
#include "engine/scene3d/Animator.h"
#include "engine/ui/Image.h"
#include "game/state/GameData.h"
#include "tests/game/race/StartRaceTestSupport.h"

using race_test::kStep;
using race_test::StartRaceTest;

namespace {

// Remembers how often the run started and what the race's money read at that moment.
struct StartWatch {
    GameInfo* info = nullptr;
    std::vector<int> moneyAtStart;
    void OnStart() { moneyAtStart.push_back(info->CurGetMoney()); }
};

}  // namespace

using StartCheckTest = StartRaceTest;
using engine::GameObject;

TEST_F(StartCheckTest, MovingInsideTheZoneKeepsResettingTheWaitAndStandingStillTriggersItOnce) {
    LoadRace();
    Frames(2, kStep);
    StartCheck* zone = Zone();
    PlayerControl* player = Player();

    Press({0.5f, 0.5f});
    Frames(1, kStep);
    MoveTo({0.6f, 0.5f});
    Frames(1, kStep);  // a drag read in a frame moves the character from the next step on
    for (int i = 0; i < 40; ++i) {  // 0.8 s of walking sideways inside the zone
        Frames(1, kStep);
        ASSERT_TRUE(player->IsMove());
        EXPECT_FLOAT_EQ(zone->checkTimer, StartCheck::kStandStill) << "step " << i;
    }
    EXPECT_FALSE(zone->isStart);
    EXPECT_TRUE(player->CanMove());

    input.Release();
    int standing = 0;
    while (!zone->isStart && standing < 100) {
        Frames(1, kStep);
        if (!player->IsMove()) ++standing;
    }
    // Fifteen steps of 0.02 s taken off 0.3 in float leave 3e-8: the sixteenth step triggers.
    EXPECT_GE(standing, 15);
    EXPECT_LE(standing, 16);
    EXPECT_TRUE(zone->endMove);
    EXPECT_FALSE(player->CanMove()) << "the drag no longer moves the character";

    // Once started, standing on changes nothing more until the return.
    const int arrival = StepUntilArrival();
    ASSERT_GT(arrival, 0);
    Frames(50, kStep);
    EXPECT_TRUE(zone->isStart);
    EXPECT_FALSE(zone->endMove);
}

TEST_F(StartCheckTest, StandingStillWhileContactsAreOffDoesNotCountDown) {
    LoadRace();
    Player()->SetCanCheck(false);
    Frames(50, kStep);
    EXPECT_FLOAT_EQ(Zone()->checkTimer, StartCheck::kStandStill);
    EXPECT_FALSE(Zone()->isStart);
    Player()->SetCanCheck(true);
    Frames(17, kStep);
    EXPECT_TRUE(Zone()->isStart);
}

TEST_F(StartCheckTest, TheWalkLandsExactlyOnTheLineAndStartsTheCountdownOnce) {
    LoadRace();
    Frames(2, kStep);
    Object("Player")->transform()->SetPosition({0.7f, 0.0f, 0.1f});
    GameObject* player = Object("Player");
    engine::Animator* animator = Player()->Anima();
    while (!Zone()->endMove) Frames(1, kStep);
    const glm::vec3 tar = Zone()->tarPos;
    EXPECT_EQ(tar, glm::vec3(0.0f, 0.0f, 0.5f)) << "the zone's x and z, the character's y";

    int steps = 0;
    while (Zone()->endMove && steps < 200) {
        const glm::vec3 before = player->transform()->position();
        Frames(1, kStep);
        ++steps;
        const float moved = glm::length(player->transform()->position() - before);
        EXPECT_LE(moved, StartCheck::kWalkStep + 1e-6f);
        EXPECT_EQ(animator->GetBool("Walk"), Zone()->endMove);
    }
    // sqrt(0.7^2 + 0.4^2) = 0.806 units at 0.02 per step: 41 steps, the last one short.
    EXPECT_EQ(steps, 41);
    EXPECT_EQ(player->transform()->position(), tar) << "lands exactly";
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_TRUE(Object("Hint")->activeSelf());
    EXPECT_TRUE(Object("StartLine/Display/Timer")->activeSelf());
    EXPECT_TRUE(Player()->CanClick());
    EXPECT_EQ(Label(), "<color=red>3");

    // It then turns down the track over half a second.
    Frames(30, kStep);
    EXPECT_GT(std::abs(glm::dot(player->transform()->rotation(), glm::quat(1, 0, 0, 0))), 0.99999f);
    EXPECT_EQ(player->transform()->position(), tar);
}

struct CountdownRow {
    int startTimer;
    std::vector<std::string> labels;  // at arrival and after every further second
};

class CountdownTest : public StartRaceTest, public testing::WithParamInterface<CountdownRow> {};

TEST_P(CountdownTest, LabelsCountDownToRunAndTheRunStartsWithTheRaceMoneyAtZero) {
    const CountdownRow& row = GetParam();
    LoadRace(2, row.startTimer);
    StartWatch watch{Info(), {}};
    Events()->OnStartRun.AddListener(&watch, &StartWatch::OnStart);
    Frames(2, kStep);
    Info()->SetCurGetMoney(77);  // left over from an earlier race
    engine::ScreenAwake::Keep(false);
    ASSERT_GT(StepUntilArrival(), 0);
    EXPECT_TRUE(engine::ScreenAwake::kept()) << "the screen stays on from the arrival on the line";

    std::vector<std::string> labels{Label()};
    for (int s = 0; s < row.startTimer; ++s) {
        EXPECT_TRUE(Player()->CanClick()) << "taps count through the countdown";
        EXPECT_TRUE(watch.moneyAtStart.empty());
        Frames(50, kStep);
        labels.push_back(Label());
    }
    EXPECT_EQ(labels, row.labels);
    ASSERT_EQ(watch.moneyAtStart, std::vector<int>{0});
    EXPECT_FALSE(Player()->CanClick());
    EXPECT_TRUE(Player()->startRun);
    EXPECT_TRUE(engine::ScreenAwake::kept()) << "and through the run";
    EXPECT_FALSE(Object("Hint")->activeSelf());
    EXPECT_NEAR(Zone()->timerSliderValue->fillAmount(), row.startTimer == 0 ? 0.0f : 1.0f, 0.01f)
        << "full at the start; a tween of no length has not moved yet";

    // A second later the display flies 10 units up over 2 s.
    const glm::vec3 home = Object("StartLine/Display")->transform()->position();
    Frames(50 + 100 + 2, kStep);
    EXPECT_NEAR(Object("StartLine/Display")->transform()->position().y, home.y + 10.0f, 1e-4f);
    EXPECT_EQ(watch.moneyAtStart.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Timers, CountdownTest,
                         testing::Values(CountdownRow{3, {"<color=red>3", "<color=red>2", "<color=red>1",
                                                          "<color=green>RUN"}},
                                         CountdownRow{0, {"<color=green>RUN"}}),
                         [](const auto& info) { return "From" + std::to_string(info.param.startTimer); });

TEST_F(StartCheckTest, StartRunnersAppearEveryHalfSecondAfterTheArrival) {
    LoadRace(3, 1);
    Frames(2, kStep);
    ASSERT_GT(StepUntilArrival(), 0);
    std::vector<int> shownAt(3, -1);
    for (int frame = 1; frame <= 120; ++frame) {
        Frames(1, kStep);
        for (int k = 0; k < 3; ++k)
            if (shownAt[static_cast<size_t>(k)] < 0 && Object("Npcs/Npc" + std::to_string(k))->activeSelf())
                shownAt[static_cast<size_t>(k)] = frame;
    }
    EXPECT_EQ(shownAt, (std::vector<int>{25, 50, 75})) << "(k + 1) x 0.5 s";
    // Runner 2 came after the one-second countdown had ended: it missed the start and stands.
    EXPECT_TRUE(StartNpc(0)->startRun);
    EXPECT_FALSE(StartNpc(2)->startRun);
}

TEST_F(StartCheckTest, TheReturnPutsTheZoneBackToWaitingAndTheNextHoldStartsAgain) {
    LoadRace(0, 1);
    Frames(2, kStep);
    ASSERT_GT(StepUntilArrival(), 0);
    Frames(50 + 50 + 100, kStep);  // the run started, the display flew away
    Events()->OnRunComplete.Invoke();
    Events()->OnClickReturn.Invoke();
    StartCheck* zone = Zone();
    EXPECT_FALSE(zone->isStart);
    EXPECT_FALSE(zone->endMove);
    EXPECT_FLOAT_EQ(zone->checkTimer, StartCheck::kStandStill);
    EXPECT_FALSE(Object("StartLine/Display/Timer")->activeSelf());

    Frames(51, kStep);  // the tweens have had their second; the character is home and walks again
    EXPECT_FLOAT_EQ(zone->timerSliderValue->fillAmount(), 0.0f);
    EXPECT_EQ(Object("StartLine/Display")->transform()->position(), zone->timerObjStartPos);
    EXPECT_TRUE(Player()->CanMove());
    EXPECT_FALSE(zone->isStart) << "carried home through the zone with contacts off: no new start";

    ASSERT_GT(StepUntilArrival(), 0) << "standing on the line starts the next race the same way";
    EXPECT_EQ(Label(), "<color=red>1");
    EXPECT_TRUE(Object("StartLine/Display/Timer")->activeSelf());
}

// A short race: the return comes before the display has flown up, or while it flies. Either way the
// display heads home, is there a second later and stays there.
class ShortRaceReturnTest : public StartRaceTest, public testing::WithParamInterface<int> {};

TEST_P(ShortRaceReturnTest, TheDisplayComesHomeAndStaysWhenTheReturnComesEarly) {
    const int stepsAfterRun = GetParam();
    LoadRace(0, 1);
    Frames(2, kStep);
    ASSERT_GT(StepUntilArrival(), 0);
    Frames(50, kStep);  // the one-second countdown: RUN
    ASSERT_TRUE(Player()->startRun);
    Frames(stepsAfterRun, kStep);
    Events()->OnRunComplete.Invoke();
    Events()->OnClickReturn.Invoke();
    StartCheck* zone = Zone();
    engine::Transform* display = Object("StartLine/Display")->transform();
    Frames(51, kStep);
    EXPECT_NEAR(display->position().y, zone->timerObjStartPos.y, 1e-4f) << "home a second after the return";
    // Two seconds more: past the end of the flight up; the next race, started by standing on the line, has
    // not sent its display up yet.
    for (int step = 0; step < 100; ++step) {
        Frames(1, kStep);
        ASSERT_NEAR(display->position().y, zone->timerObjStartPos.y, 1e-4f) << "left again " << step << " steps later";
    }
}

// Half a second after RUN (the countdown still waits to send the display up), and 1.5 s (it flies).
INSTANTIATE_TEST_SUITE_P(ReturnTimes, ShortRaceReturnTest, testing::Values(25, 75));
