// Computer runners and their spawner: food stacks, outfits and powers, running and leaving, pooling, the
// end of the run, and the start runners' way back on return.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/TrailRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/feeding/SpeedShow.h"
#include "game/state/GameData.h"
#include "tests/game/race/StartRaceTestSupport.h"

using engine::GameObject;
using race_test::kStep;
using race_test::StartRaceTest;

namespace {

// Drives computer runners through the race scene of the shared fixture, in frames of one physics
// step. A test loads the race, gets runners by showing a start runner, copying the template or
// waiting for the spawner, then invokes the start, end and return events and reads the runners'
// public state. The free helpers turn a runner's outfits, label, foods and trails into plain
// values that can be compared before and after pooling. The scene has to be loaded first, because
// the object lookups and the events depend on it, and a runner has to be shown before an event if
// it is to hear it.
struct Counter {
    int count = 0;
    void Hit() { ++count; }
};

int ActiveOutfits(const NPCCC* runner) {
    int n = 0;
    for (const auto& outfit : runner->clothes) n += outfit->activeSelf() ? 1 : 0;
    return n;
}

// Falls back to a readable text when the label or its text object is missing, so a comparison
// fails with a message instead of following a null pointer.
std::string LabelText(const NPCCC* runner) {
    const SpeedShow* label = runner->curSpeedShow.Get();
    return label && label->speedNum ? label->speedNum->text() : "(no label)";
}

// Food names group by group, and every trail's time.
std::vector<std::string> Foods(const NPCCC* runner) {
    std::vector<std::string> names;
    for (const auto& group : runner->foodGroups->children()) {
        for (const auto& food : group->children()) names.push_back(food->name());
        // Closes the group, so the split counts as well as the order: "A B | C |" differs from "A
        // | B C |" although the foods are the same.
        names.push_back("|");
    }
    return names;
}

std::vector<float> TrailTimes(const NPCCC* runner) {
    std::vector<float> times;
    // The search includes inactive children, because the trail sits on a child of the food and may
    // be hidden. A food without a trail breaks the precondition here, as the result is used
    // directly.
    for (const auto& group : runner->foodGroups->children())
        for (const auto& food : group->children())
            times.push_back(food->GetComponentInChildren<engine::TrailRenderer>(true)->time);
    return times;
}

bool AllEqual(const std::vector<float>& v, float value) {
    // An empty list counts as a failure: all_of is true for no elements, so a runner without foods
    // would otherwise pass. Exact comparison works because 0 and 0.5 have exact float values.
    return !v.empty() && std::all_of(v.begin(), v.end(), [value](float x) { return x == value; });
}

}  // namespace

// Adds two ways to get a race runner: directly from the template with a chosen kind, or through
// the spawner's own countdown.
class RunnerTest : public StartRaceTest {
protected:
    // A race runner made from the template under the spawner, shown with the given kind.
    NPCCC* ShowRaceRunner(bool slow) {
        // The template is stored inactive, so the copy stays hidden until SetActive. The kind must
        // be set before that, because the runner takes its power when it is shown and the power
        // depends on the kind.
        GameObject* made = engine::Instantiate(Info()->creatNpc, Object("NpcSpawner")->transform());
        NPCCC* runner = made->GetComponent<NPCCC>();
        runner->SetSlow(slow);
        made->SetActive(true);
        return runner;
    }
    // Runs frames of one physics step until the spawner has placed a runner; that runner.
    NPCCC* NextSpawn(int limit = 200) {
        // Detects a spawn by the growing child count, which also works for a runner moved back
        // from the pool. The newest child is taken to be the last one. With a limit of 1 the
        // runner must appear in the very next step; null means that none came in time.
        GameObject* spawner = Object("NpcSpawner");
        const int before = spawner->childCount();
        for (int i = 0; i < limit; ++i) {
            Frames(1, kStep);
            if (spawner->childCount() > before) return spawner->GetChild(spawner->childCount() - 1)->GetComponent<NPCCC>();
        }
        return nullptr;
    }
};

TEST_F(RunnerTest, EveryRunnerCarriesFiveToNineFoodsDealtOverItsThreeGroupsInRows) {
    LoadRace(0);
    Frames(2, kStep);
    std::vector<int> counts;
    // The fixture seeds the random generator with a fixed number, so these forty draws repeat from
    // run to run.
    for (int i = 0; i < 40; ++i) {
        NPCCC* runner = ShowRaceRunner(false);
        int total = 0;
        // Dealing in turn gives the leftover foods to the earlier groups. Seven foods make 9 / 3,
        // 8 / 3 and 7 / 3 in integer division, so the sizes are 3, 2 and 2.
        std::vector<int> sizes;
        for (const auto& group : runner->foodGroups->children()) {
            sizes.push_back(group->childCount());
            total += group->childCount();
            for (int k = 0; k < group->childCount(); ++k)
                EXPECT_EQ(group->GetChild(k)->transform()->localPosition(), glm::vec3(0.0f, 0.0f, -0.1f * static_cast<float>(k)));
        }
        // Food i goes to group i mod 3.
        EXPECT_EQ(sizes, (std::vector<int>{(total + 2) / 3, (total + 1) / 3, total / 3}));
        EXPECT_EQ(ActiveOutfits(runner), 1);
        counts.push_back(total);
    }
    // Both ends of the range must really come up in the forty draws, not merely bound them.
    EXPECT_EQ(*std::min_element(counts.begin(), counts.end()), 5);
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 9);
}

// The bounds are inclusive and stand for half and one and a half times the previous run. Without a
// previous run they are those of a run of 1000. For 7 the exact values 3.5 and 10.5 appear as 4
// and 10.
struct StartPowerRow {
    int previousRun;  // PlayerRunPowerDate; 0 before the first race
    int low, high;
};

class StartRunnerPowerTest : public RunnerTest, public testing::WithParamInterface<StartPowerRow> {};

TEST_P(StartRunnerPowerTest, StartRunnersDrawTheirPowerAroundThePreviousRunOnEveryShow) {
    const StartPowerRow& row = GetParam();
    GameData::SetPlayerRunPowerDate(row.previousRun);
    LoadRace(1);
    Frames(2, kStep);
    GameObject* npc = Object("Npcs/Npc0");
    // Both start just outside the opposite end of the range, so the first valid draw replaces
    // them.
    int lowest = row.high + 1, highest = row.low - 1;
    for (int i = 0; i < 300; ++i) {
        npc->SetActive(true);
        const NPCCC* runner = StartNpc(0);
        lowest = std::min(lowest, runner->curPower);
        highest = std::max(highest, runner->curPower);
        EXPECT_EQ(LabelText(runner), "<sprite=0>" + std::to_string(runner->curPower));
        EXPECT_EQ(ActiveOutfits(runner), 1);
        EXPECT_TRUE(runner->eff->activeSelf());
        // Hiding the runner makes the next SetActive a new show, and with it a new draw of the
        // power.
        npc->SetActive(false);
    }
    EXPECT_GE(lowest, row.low);
    EXPECT_LE(highest, row.high);
    // The whole half-to-one-and-a-half range is used, not a narrower one.
    EXPECT_LE(lowest, row.low + (row.high - row.low) / 10);
    // The tenth is an integer division. From 500 to 1500 the draws must reach 600 or less and 1400
    // or more; from 4 to 10 the margin is 6 / 10 = 0, so both exact ends must occur.
    EXPECT_GE(highest, row.high - (row.high - row.low) / 10);
}

INSTANTIATE_TEST_SUITE_P(PreviousRuns, StartRunnerPowerTest,
                         testing::Values(StartPowerRow{0, 500, 1500}, StartPowerRow{200, 100, 300},
                                         StartPowerRow{7, 4, 10}),
                         [](const auto& info) { return "PreviousRun" + std::to_string(info.param.previousRun); });

TEST_F(RunnerTest, AShownStartRunnerRunsOnTheStartAndStopsHiddenAtTheEnd) {
    LoadRace(1);
    Frames(2, kStep);
    // LoadRace creates start runners hidden, and a hidden runner would miss the start event.
    Object("Npcs/Npc0")->SetActive(true);
    NPCCC* runner = StartNpc(0);
    Frames(5, kStep);
    EXPECT_FALSE(runner->startRun) << "waits for the start";
    const float z = runner->transform()->position().z;
    Events()->OnStartRun.Invoke();
    EXPECT_TRUE(runner->startRun);
    EXPECT_TRUE(runner->anima->GetBool("Run"));
    // A power of 1000 gives 50 units per second.
    EXPECT_FLOAT_EQ(runner->runSpeed, 0.05f * static_cast<float>(runner->curPower));
    EXPECT_FLOAT_EQ(runner->anima->GetFloat("Blend"), runner->runAnimaSpeed / 2.0f);
    Frames(10, kStep);
    // Ten steps of 0.02 s make 0.2 s, so a runner at 50 units per second has covered 10 units. z
    // was read before the start, and no frame ran in between.
    EXPECT_NEAR(runner->transform()->position().z - z, runner->runSpeed * 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(runner->anima->speed, runner->runAnimaSpeed);

    // The listeners run inside Invoke, so the checks below need no further frame.
    Events()->OnRunComplete.Invoke();
    EXPECT_FALSE(runner->startRun);
    EXPECT_FALSE(runner->anima->GetBool("Run"));
    EXPECT_FLOAT_EQ(runner->anima->speed, 1.0f);
    EXPECT_FALSE(Object("Npcs/Npc0")->activeSelf()) << "a start runner is hidden, not pooled";
    EXPECT_FALSE(runner->curSpeedShow->gameObject()->activeSelf());
    EXPECT_EQ(Object("NpcPool")->childCount(), 0);
}

// A fast runner has 1500 while the character is below 500, and five times its power from there on.
// A slow one has half, with halves going to the even number: 5 gives 2 and 7 gives 4. At power 2
// the speed is just 0.1, and at power 0 the lower limit supplies the same value.
struct RacePowerRow {
    bool slow;
    int playerPower;
    int power;
    float speed;  // with 0.05 units per second per power, never below 0.1
};

class RaceRunnerPowerTest : public RunnerTest, public testing::WithParamInterface<RacePowerRow> {};

TEST_P(RaceRunnerPowerTest, FastRunnersOutpowerTheCharacterAndSlowOnesHaveHalfItsPower) {
    const RacePowerRow& row = GetParam();
    GameData::SetPlayerRunPowerDate(300);  // start runners' base; race runners ignore it
    LoadRace(0);
    Frames(2, kStep);
    Player()->SetCurPower(row.playerPower);
    NPCCC* runner = ShowRaceRunner(row.slow);
    EXPECT_EQ(runner->curPower, row.power);
    EXPECT_EQ(LabelText(runner), "<sprite=0>" + std::to_string(row.power));
    EXPECT_FALSE(runner->eff->activeSelf()) << "the effect is for start runners";
    // Started directly instead of through the event, so the character and the spawner stay at
    // rest.
    runner->StartRun();
    EXPECT_FLOAT_EQ(runner->runSpeed, row.speed);
    EXPECT_GE(runner->runAnimaSpeed, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RaceRunnerPowerTest,
                         testing::Values(RacePowerRow{false, 499, 1500, 75.0f}, RacePowerRow{false, 500, 2500, 125.0f},
                                         RacePowerRow{false, 0, 1500, 75.0f},
                                         // The character's power times five stops at the 32-bit limit.
                                         RacePowerRow{false, 500000000, 2147483647, 0.05f * 2147483647.0f},
                                         RacePowerRow{true, 5, 2, 0.1f}, RacePowerRow{true, 7, 4, 0.2f},
                                         RacePowerRow{true, 1, 0, 0.1f}, RacePowerRow{true, 300, 150, 7.5f}),
                         [](const auto& info) {
                             return (info.param.slow ? "SlowBesidePower" : "FastBesidePower") +
                                    std::to_string(info.param.playerPower);
                         });

TEST_F(RunnerTest, ARunnerExactlyAHundredUnitsAwayStaysAndOneFartherLeavesInThatStep) {
    LoadRace(1);
    Frames(2, kStep);
    const glm::vec3 home = Object("Player")->transform()->position();
    Object("Npcs/Npc0")->SetActive(true);
    NPCCC* start = StartNpc(0);
    NPCCC* race = ShowRaceRunner(false);
    // Neither runner has started, and the few steps of this test are shorter than the 0.3 s hold
    // at the start line. The character therefore stays put and the distance is exactly 100.
    for (NPCCC* runner : {start, race}) runner->transform()->SetPosition(home + glm::vec3(0.0f, 0.0f, 100.0f));
    Frames(3, kStep);
    EXPECT_TRUE(start->gameObject()->activeSelf());
    EXPECT_TRUE(race->gameObject()->activeSelf());

    for (NPCCC* runner : {start, race}) runner->transform()->SetPosition(home + glm::vec3(0.0f, 0.0f, 100.01f));
    Frames(1, kStep);
    EXPECT_FALSE(start->gameObject()->activeSelf());
    EXPECT_EQ(start->transform()->parent()->gameObject(), Object("Npcs")) << "a start runner stays in its place";
    EXPECT_FALSE(race->gameObject()->activeSelf());
    EXPECT_EQ(race->transform()->parent()->gameObject(), Object("NpcPool"));
    EXPECT_FALSE(start->curSpeedShow->gameObject()->activeSelf());
    EXPECT_FALSE(race->curSpeedShow->gameObject()->activeSelf());
}

TEST_F(RunnerTest, SpawnedRunnersArePlacedByKindAndAlwaysFastBelowTheMinimumPower) {
    LoadRace(0);
    Frames(2, kStep);
    GamingCreatNpc* spawner = Spawner();
    Events()->OnStartRun.Invoke();
    ASSERT_TRUE(spawner->startCreat);
    // drawnSlow is the kind forced on the spawner, slow the kind that must come out, and dz the
    // runner's distance from the character along the track.
    struct Row {
        int playerPower;
        bool drawnSlow;
        bool slow;
        float dz;
    };
    // The scene's minimum power is 10: at 9 a drawn slow runner still comes out fast, at 10 the
    // draw counts. Slow runners appear 20 units ahead, fast ones 10 units behind.
    const Row rows[] = {{9, true, false, -10.0f}, {10, true, true, 20.0f}, {10, false, false, -10.0f}};
    for (const Row& r : rows) {
        Player()->SetCurPower(r.playerPower);
        spawner->slow = r.drawnSlow;
        // Less than one step of 0.02 s is left, so the next frame spawns a runner with the kind
        // set above.
        spawner->creatTime = 0.01f;
        const glm::vec3 at = Object("Player")->transform()->position();
        NPCCC* runner = NextSpawn(1);
        ASSERT_NE(runner, nullptr);
        EXPECT_EQ(runner->Slow(), r.slow) << "power " << r.playerPower;
        // The tolerance in z depends on the kind: a fast runner of power 1500 covers 1.5 units in
        // one step, a slow one of power 5 just 0.005.
        const glm::vec3 p = runner->transform()->position();
        EXPECT_LE(std::abs(p.x - at.x), 1.0f);
        // Placed this frame and moved by at most one step since.
        EXPECT_NEAR(p.z - at.z, r.dz, runner->runSpeed * kStep + 1e-4f);
        EXPECT_TRUE(runner->startRun);
        EXPECT_GE(spawner->creatTime, 1.0f) << "the next interval is drawn";
        EXPECT_LE(spawner->creatTime, 2.0f);
    }
    Events()->OnRunComplete.Invoke();
    EXPECT_FALSE(spawner->startCreat);
    const float left = spawner->creatTime;
    // Two seconds, as long as the longest interval, so a countdown still running would show.
    Frames(100, kStep);
    EXPECT_EQ(spawner->creatTime, left) << "the countdown waits for the next race";
    EXPECT_EQ(Object("NpcSpawner")->childCount(), 0);
    EXPECT_EQ(Object("NpcPool")->childCount(), 3);
}

TEST_F(RunnerTest, APooledRunnerComesBackWithItsFoodsAndLabelAndShowsItsTrailsAfterATenthOfASecond) {
    LoadRace(0);
    Frames(2, kStep);
    GamingCreatNpc* spawner = Spawner();
    Player()->SetCurPower(600);
    Events()->OnStartRun.Invoke();
    spawner->creatTime = 0.01f;
    NPCCC* first = NextSpawn(1);
    ASSERT_NE(first, nullptr);
    // Foods and label are noted now, because the reused runner must bring back the same ones.
    const std::vector<std::string> foods = Foods(first);
    const engine::Ref<SpeedShow> label = first->curSpeedShow;
    EXPECT_TRUE(AllEqual(TrailTimes(first), 0.0f));
    Frames(5, kStep);
    EXPECT_TRUE(AllEqual(TrailTimes(first), 0.5f)) << "trails shown 0.1 s after the start";

    Events()->OnRunComplete.Invoke();
    EXPECT_EQ(first->transform()->parent()->gameObject(), Object("NpcPool"));
    EXPECT_TRUE(AllEqual(TrailTimes(first), 0.0f));
    const engine::Ref<NPCCC> pooled(first);

    Player()->SetCurPower(700);
    Events()->OnStartRun.Invoke();
    spawner->creatTime = 0.01f;
    NPCCC* again = NextSpawn(1);
    ASSERT_EQ(again, pooled.Get()) << "the idle runner is reused";
    EXPECT_EQ(Object("NpcPool")->childCount(), 0);
    EXPECT_EQ(Foods(again), foods);
    EXPECT_EQ(again->curSpeedShow, label);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_TRUE(again->foodGroups->activeSelf());
    // Five times the new 700. The first race gave 3000, so a power kept from the pool would show.
    EXPECT_EQ(again->curPower, 3500) << "a new power for the new race";
    EXPECT_TRUE(AllEqual(TrailTimes(again), 0.0f));
    Frames(5, kStep);
    EXPECT_TRUE(AllEqual(TrailTimes(again), 0.5f));
}

TEST_F(RunnerTest, RunnersLeavingDuringTheEndOfTheRunDoNotKeepAnyOtherListenerFromRunningOnce) {
    LoadRace(2);
    Frames(2, kStep);
    // One listener is added before the runners' own and one after them. The runners remove theirs
    // while the event is still being invoked, and a list that shifts under the loop could skip or
    // repeat a neighbour on either side.
    Counter before, after;
    Events()->OnRunComplete.AddListener(&before, &Counter::Hit);
    Object("Npcs/Npc0")->SetActive(true);
    Object("Npcs/Npc1")->SetActive(true);
    Events()->OnStartRun.Invoke();
    std::vector<NPCCC*> racers;
    for (int i = 0; i < 3; ++i) racers.push_back(ShowRaceRunner(i == 1));
    Events()->OnRunComplete.AddListener(&after, &Counter::Hit);
    const int listeners = Events()->OnRunComplete.listenerCount();

    Events()->OnRunComplete.Invoke();
    EXPECT_EQ(before.count, 1);
    EXPECT_EQ(after.count, 1);
    EXPECT_FALSE(Player()->startRun) << "the character stopped too";
    EXPECT_FALSE(Spawner()->startCreat);
    for (NPCCC* r : racers) EXPECT_FALSE(r->gameObject()->activeSelf());
    EXPECT_FALSE(Object("Npcs/Npc0")->activeSelf());
    EXPECT_FALSE(Object("Npcs/Npc1")->activeSelf());
    // Two start runners and three race runners make the five.
    EXPECT_EQ(Events()->OnRunComplete.listenerCount(), listeners - 5) << "every runner took its listener away";

    Events()->OnRunComplete.Invoke();
    EXPECT_EQ(before.count, 2);
    EXPECT_EQ(after.count, 2);
    Events()->OnStartRun.Invoke();
    for (NPCCC* r : racers) EXPECT_FALSE(r->startRun) << "hidden runners no longer hear the start";
}

TEST_F(RunnerTest, TheReturnPutsStartRunnersThatRanBackAtTheirPlacesHidden) {
    LoadRace(2, 2);
    Frames(2, kStep);
    ASSERT_GT(StepUntilArrival(), 0);
    // The start runners appear 0.5 s and 1 s after the arrival, while the countdown takes 2 s,
    // which is 100 steps.
    Frames(100 + 25, kStep);  // both shown before the start; the race has run for half a second
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(StartNpc(i)->startRun) << i;
        EXPECT_GT(StartNpc(i)->transform()->localPosition().z, 0.5f + 1.0f) << i;
    }
    Events()->OnRunComplete.Invoke();
    Events()->OnClickReturn.Invoke();
    // One step more than a second, so the way back is complete and the places can be compared
    // exactly.
    Frames(51, kStep);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(StartNpc(i)->transform()->localPosition(), StartNpc(i)->StartPos()) << i;
        EXPECT_EQ(StartNpc(i)->StartPos(), glm::vec3(static_cast<float>(i + 1), 0.0f, 0.5f));
        EXPECT_FALSE(Object("Npcs/Npc" + std::to_string(i))->activeSelf()) << "until the next countdown shows it";
    }
}
