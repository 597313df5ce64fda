// The run display: the race clock's labels and the end of the run, payouts at the distance steps with
// their pop-ups, and the reset on the return.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/device/ScreenAwake.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Text.h"
#include "game/race/CreatMoney.h"
#include "game/race/RunInfo.h"
#include "game/state/GameData.h"
#include "tests/game/feeding/FeedingTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BatchWatcher.h"

using engine::GameObject;
using feeding_test::Counter;
using feeding_test::FeedingTest;
using testing_support::BatchWatcher;

namespace {

// Plays short runs on a RunInfo display in a small scene and checks what the player would see and
// what gets stored. SetUp builds the scene with the display inactive, so a test can still change
// the run's settings before Show activates it. From there RunAt feeds distances in by hand and
// Frames moves the clock and the pop-ups on, 60 frames to the second. Results are read back from
// the labels, GameData, the pop-ups under Canvas or in MoneyPool, and two counters listening to
// the run's events.
class RunInfoTest : public FeedingTest {
protected:
    void SetUp() override {
        // The prefab has to be written before Resources::Load asks for it further down.
        dir.Write("Prefabs/Money.json", R"({"name": "Money", "rect": {}, "components": [{"type": "CreatMoney"}],
            "children": [{"name": "Coin", "rect": {}}, {"name": "Num", "rect": {}, "components": [{"type": "Text"}]}]})");
        LoadScene(R"({"name": "Display", "rect": {}, "active": false, "components": [{"type": "RunInfo",
                "distance": {"ref": "Display/Distance"}, "timer": {"ref": "Display/Timer"}}],
             "children": [{"name": "Distance", "rect": {}, "components": [{"type": "Text"}]},
                          {"name": "Timer", "rect": {}, "components": [{"type": "Text"}]}]},
            {"name": "MoneyPool", "rect": {}, "active": false},
            {"name": "Counter", "transform": {"position": [900, 1800, 0]}})");
        GameInfo* info = Info();
        // Unless a test changes them, a run lasts 10 seconds and pays 5 for every 10 units of
        // distance.
        info->runTime = 10;
        info->creatMoneyDistance = 10;
        info->creatMoneyNum = 5;
        info->creatMoney = engine::Resources::Load("Prefabs/Money");
        info->creatMoneyPool = Object("MoneyPool");
        info->SetCurMoneyPos(Object("Counter"));
        Frames(1);
        // The events are given the addresses of this fixture's counters, so TearDown has to take
        // both off again before the fixture is destroyed.
        Events()->OnRunComplete.AddListener(&completes, &Counter::Hit);
        Events()->OnMoneyChange.AddListener(&moneyChanges, &Counter::Hit);
    }
    void TearDown() override {
        Events()->OnRunComplete.RemoveListener(&completes, &Counter::Hit);
        Events()->OnMoneyChange.RemoveListener(&moneyChanges, &Counter::Hit);
    }

    // What the gaming panel does when the run starts.
    RunInfo* Show() {
        Object("Display")->SetActive(true);
        return Object("Display")->GetComponent<RunInfo>();
    }
    std::string TimerText() { return Object("Display/Timer")->GetComponent<engine::Text>()->text(); }
    std::string DistanceText() { return Object("Display/Distance")->GetComponent<engine::Text>()->text(); }
    // One physics step of the run at this distance.
    void RunAt(float distance) {
        // The event carries no distance, so the new value must be in GameInfo before the listeners
        // are called.
        Info()->SetRunDistance(distance);
        Events()->OnDistanceChange.Invoke();
    }
    // The money each of these distances pays, in order.
    std::vector<int> Payouts(const std::vector<float>& distances) {
        // A payout is noticed by the change in the stored money, so a distance that pays nothing
        // leaves no entry and an empty result means the money never moved.
        std::vector<int> paid;
        for (float d : distances) {
            const int before = GameData::PlayerMoney();
            RunAt(d);
            if (GameData::PlayerMoney() != before) paid.push_back(GameData::PlayerMoney() - before);
        }
        return paid;
    }
    // Finds only pop-ups lying directly under Canvas, which are those in flight; one that has gone
    // back to MoneyPool is not counted.
    std::vector<GameObject*> PopUps() {
        std::vector<GameObject*> out;
        for (const auto& c : Object("Canvas")->children())
            if (c->name() == "Money") out.push_back(c.get());
        return out;
    }

    Counter completes;
    Counter moneyChanges;
};

// The first label is the plain run time, without padding, and it stands for one second before the
// padded countdown starts. A run time of 5 therefore shows 00:5, then 00:05 at 1 s, 00:01 at 5 s,
// and ends at 6 s.
TEST_F(RunInfoTest, TheClockShowsItsStartTwiceCountsDownAndEndsTheRunOneSecondAfterTheTime) {
    struct Row {
        float runTime;
        std::vector<std::string> labels;  // at 0 s, 1 s, 2 s, ...; the last is the end
    };
    const Row rows[] = {
        {10, {"00:10", "00:10", "00:09", "00:08", "00:07", "00:06", "00:05", "00:04", "00:03", "00:02", "00:01", ""}},
        {0, {"00:0", ""}},
        {5, {"00:5", "00:05", "00:04", "00:03", "00:02", "00:01", ""}},
        {2.5f, {"00:2.5", "00:2.5", "00:1.5", ""}},  // 00:0.5 is replaced at once
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.runTime);
        // Must be set before StartTimer, whose first label already shows it.
        Info()->runTime = r.runTime;
        completes.count = 0;
        RunInfo* display = Show();
        engine::ScreenAwake::Keep(true);  // as the countdown left it
        display->StartTimer();
        EXPECT_EQ(TimerText(), r.labels[0]);
        for (size_t s = 1; s < r.labels.size(); ++s) {
            // Stopping one frame short of each second proves the run doesn't end early; the 60th
            // frame then brings the next label.
            Frames(59);
            EXPECT_EQ(completes.count, 0) << "before " << s << " s";
            Frames(1);
            EXPECT_EQ(TimerText(), r.labels[s]) << "at " << s << " s";
        }
        EXPECT_EQ(completes.count, 1);
        EXPECT_FALSE(engine::ScreenAwake::kept()) << "the screen may sleep once the run is over";
        Frames(120);
        EXPECT_EQ(completes.count, 1) << "the clock ends with the run";
        EXPECT_EQ(TimerText(), "");
    }
}

// The writer stores two values from inside OnRunComplete. A single commit after both keys shows
// that the transaction stays open until the listeners have run.
TEST_F(RunInfoTest, WhatTheEndOfTheRunStoresIsStoredAsOneTransaction) {
    struct Writer {
        void Write() {
            GameData::SetPlayerRunPowerDate(7);
            GameData::SetPlayerPower(3);
        }
    } writer;
    Events()->OnRunComplete.AddListener(&writer, &Writer::Write);
    Info()->runTime = 0;
    BatchWatcher watcher(prefs);
    engine::Preferences::SetCurrent(&watcher);
    Show()->StartTimer();
    // A run time of 0 ends after one second, which is 60 frames; the extra one makes sure the end
    // has passed.
    Frames(61);
    // The real store goes back before the watcher, a local, goes out of scope.
    engine::Preferences::SetCurrent(&prefs);
    Events()->OnRunComplete.RemoveListener(&writer, &Writer::Write);
    EXPECT_EQ(watcher.log, (std::vector<std::string>{"PlayerRunPowerDate", "PlayerPower", "commit"}));
}

// A payout needs the floored distance to be a multiple of the step, and it pays for all steps
// since the last paid one. After 10, the distances 19 and 31 are no multiples, and 40 pays (40 -
// 10) / 10 = 3 steps, 3 * 5 = 15.
TEST_F(RunInfoTest, PayoutsComeAtEveryMultipleReachedAndCountTheStepsPassedSinceTheLast) {
    struct Row {
        const char* what;
        int step, num;
        std::vector<float> distances;
        std::vector<int> paid;
    };
    const Row rows[] = {
        {"the start pays nothing", 10, 5, {0, 0, 0.5f}, {}},
        {"exact multiples", 10, 5, {3, 9.99f, 10, 14, 20, 25, 30}, {5, 5, 5}},
        {"one multiple over several steps pays once", 10, 5, {10, 10.2f, 10.7f, 10}, {5}},
        {"19 to 31 pays nothing, then 40 pays for three steps", 10, 5, {10, 19, 31, 40}, {5, 15}},
        {"multiples never hit exactly are paid at the next one", 10, 5, {9, 12, 15, 18, 21, 24, 27, 30}, {15}},
        {"no step length pays nothing", 0, 5, {0, 10, 20}, {}},
        {"a negative step length pays nothing", -10, 5, {10, 20}, {}},
        {"a distance beyond the int range stops at its limit", INT_MAX, 3, {5e9f}, {3}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Info()->creatMoneyDistance = r.step;
        Info()->creatMoneyNum = r.num;
        RunInfo* display = Show();
        EXPECT_EQ(Payouts(r.distances), r.paid);
        EXPECT_EQ(DistanceText(), Info()->DistanceString()) << "the label follows every step";
        // The return puts the list of paid distances back to its single 0, so each row starts as a
        // new run.
        Events()->OnClickReturn.Invoke();
        EXPECT_EQ(display->creatMoneyList, engine::List<int>{0});
    }
}

TEST_F(RunInfoTest, APayoutStoresTheMoneyAtOnceAndItsPopUpFliesToTheCounterBeforeTheCounterChanges) {
    engine::Camera::main()->transform()->SetPosition(glm::vec3(0, 6, -6));
    GameData::SetPlayerMoney(100);
    Show();
    RunAt(10);
    EXPECT_EQ(GameData::PlayerMoney(), 105);
    EXPECT_EQ(Info()->CurGetMoney(), 5);
    ASSERT_EQ(PopUps().size(), 1u);
    GameObject* popup = PopUps()[0];
    EXPECT_EQ(popup->GetComponent<CreatMoney>()->Num->text(), "5");
    EXPECT_EQ(popup->transform()->localScale(), glm::vec3(0));
    // Within 0.3 world units of the character, seen from the camera.
    const glm::vec3 character = engine::Camera::main()->WorldToScreenPoint(PlayerPos());
    // Projecting a point 0.3 units off on both axes turns the world-space limit into pixels; the
    // extra half pixel allows for rounding.
    const glm::vec3 corner = engine::Camera::main()->WorldToScreenPoint(PlayerPos() + glm::vec3(0.3f, 0.3f, 0));
    EXPECT_LE(std::abs(popup->transform()->position().x - character.x), std::abs(corner.x - character.x) + 0.5f);
    EXPECT_LE(std::abs(popup->transform()->position().y - character.y), std::abs(corner.y - character.y) + 0.5f);

    Frames(12);  // 0.2 s: grown to 1.5
    EXPECT_NEAR(popup->transform()->localScale().x, 1.5f, 0.02f);
    Frames(7);  // 0.3 s: back to 1
    EXPECT_NEAR(popup->transform()->localScale().x, 1.0f, 0.02f);
    EXPECT_EQ(moneyChanges.count, 0);
    Frames(29);  // 0.8 s: at the counter, back in the pool, and only now the counter changes
    // The pointer is still good here because a landed pop-up is moved to the pool and deactivated,
    // not destroyed.
    EXPECT_NEAR(glm::distance(popup->transform()->position(), glm::vec3(900, 1800, 0)), 0.0f, 1e-2f);
    EXPECT_EQ(popup->parent(), Object("MoneyPool"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(moneyChanges.count, 1);

    // The next payout takes the idle pop-up instead of making one.
    RunAt(20);
    EXPECT_EQ(popup->parent(), Object("Canvas"));
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(popup->GetComponent<CreatMoney>()->Num->text(), "5");
    EXPECT_EQ(Object("MoneyPool")->childCount(), 0);
}

// No frame passes between the four payouts, so none can reuse another's pop-up. From 10 to 40 and
// from 50 to 80 are three steps each, hence 15 twice.
TEST_F(RunInfoTest, PayoutsInFlightTogetherEachHaveTheirPopUpAndTheirAmountsAddUpToTheRunsMoney) {
    GameData::SetPlayerMoney(0);
    Info()->SetCurGetMoney(0);
    Show();
    for (float d : {10.0f, 40.0f, 50.0f, 80.0f}) RunAt(d);
    const auto popups = PopUps();
    ASSERT_EQ(popups.size(), 4u);
    int sum = 0;
    for (GameObject* p : popups) sum += std::stoi(p->GetComponent<CreatMoney>()->Num->text());
    EXPECT_EQ(sum, Info()->CurGetMoney());
    EXPECT_EQ(sum, 5 + 15 + 5 + 15);
    EXPECT_EQ(GameData::PlayerMoney(), sum);
    // The flight takes 0.8 s, or 48 frames, so all four have landed by now.
    Frames(50);
    EXPECT_EQ(moneyChanges.count, 4);
    EXPECT_EQ(Object("MoneyPool")->childCount(), 4);
}

TEST_F(RunInfoTest, PopUpsInFlightWhenTheDisplayGoesAwayGoBackToThePool) {
    Show();
    RunAt(10);
    Frames(10);
    ASSERT_EQ(PopUps().size(), 1u);
    GameObject* popup = PopUps()[0];
    // Ten frames in, the flight is far from over, so the display itself must send the pop-up back.
    Object("Display")->SetActive(false);  // its panel closed mid-flight
    EXPECT_EQ(popup->parent(), Object("MoneyPool"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(GameData::PlayerMoney(), 15) << "the payout itself stands";
}

TEST_F(RunInfoTest, EachPayoutsMoneyIsStoredAsOneTransaction) {
    Show();
    BatchWatcher watcher(prefs);
    engine::Preferences::SetCurrent(&watcher);
    RunAt(10);
    RunAt(20);
    engine::Preferences::SetCurrent(&prefs);
    EXPECT_EQ(watcher.log, (std::vector<std::string>{"PlayerMoney", "commit", "PlayerMoney", "commit"}));
}

// The first run already paid at 10, so a second payment there shows that the paid distances were
// forgotten.
TEST_F(RunInfoTest, TheReturnShowsZeroAndTheNextRunPaysAgainFromTheFirstMultiple) {
    RunInfo* display = Show();
    EXPECT_EQ(Payouts({10, 20}), (std::vector<int>{5, 5}));
    Events()->OnClickReturn.Invoke();
    EXPECT_FLOAT_EQ(Info()->RunDistance(), 0.0f);
    EXPECT_EQ(DistanceText(), "0m");
    EXPECT_EQ(display->creatMoneyList, engine::List<int>{0});
    EXPECT_EQ(Payouts({5, 10}), std::vector<int>{5});
}

TEST_F(RunInfoTest, ClockTextsPadOneDigitAndFlooredDistancesStopAtTheIntLimit) {
    EXPECT_EQ(RunInfo::TimerText(9), "00:09");
    EXPECT_EQ(RunInfo::TimerText(10), "00:10");
    EXPECT_EQ(RunInfo::TimerText(0.5f), "00:0.5");
    EXPECT_EQ(RunInfo::FloorDistance(12.99f), 12);
    // 2147483648 is one more than INT_MAX, and converting such a float to int is undefined in C++,
    // so the limit has to apply before the conversion.
    EXPECT_EQ(RunInfo::FloorDistance(2147483648.0f), INT_MAX);
    EXPECT_EQ(RunInfo::FloorDistance(1e30f), INT_MAX);
}

TEST_F(RunInfoTest, AStepOfTheRunWithoutAPayoutAllocatesNothing) {
    Show();
    RunAt(11.0f);  // warm: the label holds a distance text
    testing_support::StartCountingAllocations();
    // The floored distance runs from 11 to 19 and meets no multiple of 10, so every step only
    // updates the label.
    for (float d = 11.0f; d < 19.9f; d += 0.05f) RunAt(d);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

}  // namespace
