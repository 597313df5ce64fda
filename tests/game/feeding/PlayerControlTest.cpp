// The player controller: restoring bought pieces, drag movement, taps and the power label, the run's
// speeds and distance, contacts, and the return to the start.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/feeding/ClickNumAnima.h"
#include "game/feeding/FollowAnima.h"
#include "game/feeding/FoodObj.h"
#include "game/feeding/SpeedShow.h"
#include "game/state/GameData.h"
#include "tests/game/feeding/FeedingTestSupport.h"

using feeding_test::FeedingTest;
using feeding_test::kFrame;
using feeding_test::kStep;
using engine::GameObject;

namespace {

struct Counter {
    int count = 0;
    void Hit() { ++count; }
};

// Gives a readable text instead of following an empty reference, so a missing label shows up as a
// failed comparison.
std::string LabelText(PlayerControl* player) {
    SpeedShow* label = player->curSpeedShow.Get();
    return label && label->speedNum ? label->speedNum->text() : "(no label)";
}

// The power shown on the label, without its icon.
int LabelPower(PlayerControl* player) {
    const std::string text = LabelText(player);
    const std::string icon = "<sprite=0>";
    // "<sprite=0>19" gives 19. A text without the icon, or no label at all, gives INT_MIN, which
    // matches no power expected here.
    return text.rfind(icon, 0) == 0 ? std::stoi(text.substr(icon.size())) : INT_MIN;
}

}  // namespace

// --- Restoring the bought pieces ---

struct RestoreRow {
    // The saved text lists the powers of the bought pieces in purchase order, each closed by a
    // point.
    const char* saved;
    std::vector<std::string> holders[3];
    // The holder that the next piece would go to: the number of restored pieces modulo 3.
    int nextHolder;
};

// FeedingTest is already a gtest fixture, so only the parameter interface is added; a second test
// base would be ambiguous.
class PlayerRestoreTest : public FeedingTest, public testing::WithParamInterface<RestoreRow> {};

TEST_P(PlayerRestoreTest, StartUpDealsTheSavedPiecesOverTheHoldersInPurchaseOrder) {
    const RestoreRow& row = GetParam();
    // Stored before the scene loads, because the character reads the list when it starts.
    GameData::SetCurFoods(row.saved);
    engine::CaptureLogSink logs;
    LoadScene();
    Frames(1);
    for (int h = 0; h < 3; ++h) EXPECT_EQ(Pieces(h), row.holders[h]) << "holder " << h << " for \"" << row.saved << "\"";
    // Skipped pieces do not advance the index. For "3.5.9.x.3.2." the four valid pieces go to
    // holders 0, 1, 2 and 0 again, so the next one is 1.
    EXPECT_EQ(Player()->followIndex, row.nextHolder);
    // Each piece carries the saved value as its power.
    for (int h = 0; h < 3; ++h)
        for (const auto& piece : Object("Holder" + std::to_string(h))->children()) {
            const std::string& name = piece->name();
            const int tier = name.back() - '1';
            // Recomputes the addPower lists of kSettingJson from the piece's name. Orange2 has
            // tier 1 counted from 0, so its power is 3 * 2 = 6, and Milk2 gets 6 from the table.
            const int expected = name.rfind("Orange", 0) == 0 ? 3 * (tier + 1)
                                 : name.rfind("Meat", 0) == 0 ? 12 + 3 * tier
                                                              : std::vector<int>{2, 6, 7}[static_cast<size_t>(tier)];
            EXPECT_EQ(piece->GetComponent<FoodObj>()->AddPower(), expected) << name;
        }
    // Only errors are counted, since the row with 5 and "x" is expected to log warnings.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(GameData::CurFoods(), row.saved) << "restoring writes nothing back";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, PlayerRestoreTest,
    testing::Values(RestoreRow{"3.3.12.", {{"Orange1"}, {"Orange1"}, {"Meat1"}}, 0},
                    // 6 is Orange tier 2 and Milk tier 2: both records add a piece.
                    RestoreRow{"6.", {{"Orange2"}, {"Milk2"}, {}}, 2},
                    // 5 is in no record and "x" is no number: both restore nothing and take no holder.
                    RestoreRow{"3.5.9.x.3.2.", {{"Orange1", "Milk1"}, {"Orange3"}, {"Orange1"}}, 1},
                    RestoreRow{"", {{}, {}, {}}, 0}),
    [](const testing::TestParamInfo<RestoreRow>& info) {
        // "3.5.9.x." names the row Saved_3_5_9_x_
        std::string name = *info.param.saved ? "Saved_" : "NothingSaved";
        // gtest accepts only letters, digits and underscores in a test name, so each point becomes
        // an underscore. The cast is needed because isalnum is undefined for negative char values.
        for (const char* c = info.param.saved; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// A damaged save listing far more pieces than anyone can buy builds at most the cap, says so once and
// keeps the saved text; a flood of bad pieces is named a few at a time.
TEST_F(FeedingTest, RestoringStopsAtTheCapAndKeepsTheSavedText) {
    std::string saved;
    // 300 valid pieces beyond the cap, followed by a thousand unreadable ones that parsing should
    // never get to.
    for (int i = 0; i < GameData::kMaxRestoredFoods + 300; ++i) saved += "3.";
    for (int i = 0; i < 1000; ++i) saved += "x.";
    GameData::SetCurFoods(saved);
    engine::CaptureLogSink logs;
    LoadScene();
    Frames(1);
    EXPECT_EQ(Pieces(0).size() + Pieces(1).size() + Pieces(2).size(),
              static_cast<size_t>(GameData::kMaxRestoredFoods));
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "holds more pieces than the 5000 a scene restores"), 1);
    // Matches any warning that mentions the key, so a count of one also rules out messages about
    // the bad pieces behind the cap.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "CurFoods"), 1) << "parsing stops at the cap: no word on the rest";
    EXPECT_EQ(GameData::CurFoods(), saved);

    logs.Clear();
    // Nine bad pieces, one of them a thousand characters long: five are named and the other four
    // are summed up in one line.
    EXPECT_TRUE(GameData::ParseCurFoods(std::string(1000, 'x') + ".x.x.x.x.x.x.x.x.").empty());
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "skipped a \"CurFoods\" piece"), 5);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "skipped 4 more \"CurFoods\" pieces"), 1);
}

// A piece whose power no food of the level has (an old version's food, a hand edit) is skipped with a
// warning naming its power, as a piece that is no number is; a flood is named a few at a time.
TEST_F(FeedingTest, PiecesOfAPowerNoFoodHasAreSkippedWithAWarning) {
    // -1 is readable as a number but belongs to no food, so it is reported by its power and not as
    // unreadable text.
    GameData::SetCurFoods("3.5.-1.3.");
    engine::CaptureLogSink logs;
    LoadScene();
    Frames(1);
    EXPECT_EQ(Pieces(0).size() + Pieces(1).size() + Pieces(2).size(), 2u);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "piece of power 5, which no food of this level has"), 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "piece of power -1, which no food of this level has"), 1);
    // Nothing is logged for the two pieces of power 3, and two skipped pieces are too few for a
    // summary line.
    EXPECT_EQ(logs.lines.size(), 2u);

    std::string flood;
    for (int i = 0; i < 100; ++i) flood += "1000.";
    GameData::SetCurFoods(flood);
    // Cleared before the second load, so the counts below belong to the flood alone. Of the 100
    // pieces 5 are named and 95 summed up.
    logs.Clear();
    LoadScene();
    Frames(1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "piece of power 1000"), 5);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "skipped 95 more \"CurFoods\" pieces"), 1);
}

// --- Walking ---


using PlayerControlTest = FeedingTest;

TEST_F(PlayerControlTest, AnyDragBeyondTheDeadZoneWalksAtSevenTenthsOfAUnitPerSecond) {
    struct Row {
        glm::vec2 drag;  // viewport units from the down point
        glm::vec3 direction;
    };
    const Row rows[] = {
        {{2e-5f, 0.0f}, {1, 0, 0}},                                     // barely beyond 1e-5: full speed
        {{0.0f, 0.3f}, {0, 0, 1}},                                      // up the screen is +z
        {{-0.2f, -0.2f}, glm::normalize(glm::vec3(-1, 0, -1))},
        {{0.0f, -1.5e-5f}, {0, 0, -1}},
    };
    LoadScene();
    // Lets the scene finish its start-up before any input arrives.
    Frames(2);
    PlayerControl* player = Player();
    engine::Animator* animator = player->Anima();
    ASSERT_NE(animator, nullptr);
    const glm::vec2 centre{0.5f, 0.5f};
    // The rows share one scene and each starts where the previous walk ended, so distance is
    // measured from a position taken in the row.
    for (const Row& r : rows) {
        Press(centre);
        Frames(1);
        MoveTo(centre + r.drag);
        // A 1/60 s frame may run no physics step, and walking happens in steps. Three frames last
        // 0.05 s, enough for at least two steps to pick up the drag before measuring starts.
        Frames(3);
        EXPECT_TRUE(player->IsMove());
        EXPECT_TRUE(animator->GetBool("Walk"));
        const glm::vec3 from = PlayerPos();
        Frames(60);  // one second: fifty physics steps
        const glm::vec3 moved = PlayerPos() - from;
        // 50 steps of 0.02 s at 0.7 units per second make 0.7. The length of the drag must not
        // matter: 2e-5 and 0.3 give the same distance.
        EXPECT_NEAR(glm::length(moved), 0.7f, 1e-4f) << r.drag.x << ", " << r.drag.y;
        // The dot product of two unit vectors is 1 when they point the same way, so the direction
        // is checked apart from the distance.
        EXPECT_GT(glm::dot(glm::normalize(moved), r.direction), 0.9999f);
        EXPECT_GT(glm::dot(Object("Player")->transform()->forward(), r.direction), 0.999f) << "it turned to the drag";

        input.Release();
        Frames(2);  // the release frame's steps still walk; the next step stops
        const glm::vec3 stopped = PlayerPos();
        Frames(10);
        // Compared exactly: after the stop there must be no sliding at all, not even a small one.
        EXPECT_EQ(PlayerPos(), stopped);
        EXPECT_FALSE(player->IsMove());
        EXPECT_FALSE(animator->GetBool("Walk"));
        EXPECT_EQ(player->offect, glm::vec3(0.0f));
    }
}

TEST_F(PlayerControlTest, AFingerHeldAtItsDownPointDoesNotWalk) {
    LoadScene();
    Frames(2);
    Press({0.3f, 0.6f});
    Frames(30);
    // The drag is measured from the down point and not from the screen centre, so a finger resting
    // off centre gives no movement at all.
    EXPECT_EQ(PlayerPos(), glm::vec3(0.0f));
    EXPECT_FALSE(Player()->IsMove());
    EXPECT_FALSE(Player()->Anima()->GetBool("Walk"));
}

TEST_F(PlayerControlTest, WithMovementOffTheDragIsIgnoredAndWalkKeepsItsLastValue) {
    LoadScene();
    Frames(2);
    Press({0.5f, 0.5f});
    Frames(1);
    MoveTo({0.5f, 0.7f});
    Frames(5);
    ASSERT_TRUE(Player()->IsMove());
    Player()->SetCanMove(false);
    // Taken without a frame in between, so even the first step after the switch must leave the
    // character where it is.
    const glm::vec3 at = PlayerPos();
    Frames(30);
    EXPECT_EQ(PlayerPos(), at);
    EXPECT_TRUE(Player()->IsMove()) << "not updated while movement is off";
    EXPECT_TRUE(Player()->Anima()->GetBool("Walk"));
}

// --- Taps during the countdown ---

TEST_F(PlayerControlTest, ATapAddsThePowerPerTapAndCountsTheLabelUpToIt) {
    GameData::SetCurFoods("3.3.12.");
    LoadScene();
    Frames(2);
    PlayerControl* player = Player();
    player->SetCanMove(false);
    // Sums the current power and the powers of the carried pieces into the amount one tap adds. It
    // has to run before the first tap, which uses the stored sum.
    player->RefreshClickAddNum();
    EXPECT_EQ(player->clickAddNum, 19) << "power 1 plus pieces 3, 3 and 12";
    player->SetCanClick(true);

    // Tap takes pixels, not viewport units. This is the point (270, 1440) where the effect is
    // expected below.
    input.Tap(0.25f * feeding_test::kScreenW, 0.75f * feeding_test::kScreenH);
    Frames(1);
    // 1 + 19. The power jumps at once while the label still shows 1, so code that needs the real
    // value must read CurPower and not the label.
    EXPECT_EQ(player->CurPower(), 20) << "added at the moment of the tap";
    EXPECT_EQ(GameData::PlayerClickCount(), 1);
    EXPECT_EQ(LabelPower(player), 1) << "the count starts from the old power";

    GameObject* effect = Object("Canvas")->FindChild("ClickNum");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->activeInHierarchy());
    EXPECT_EQ(glm::vec2(effect->transform()->position()), glm::vec2(270.0f, 1440.0f));
    // Every copy of the number in the effect shows the same amount, which is the power per tap and
    // not the new total.
    for (const auto& copy : effect->GetComponent<ClickNumAnima>()->nums) EXPECT_EQ(copy->text(), "+19");

    int last = LabelPower(player);
    // Half a second, long enough for both the count and the shake to end.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_GE(LabelPower(player), last) << "the label only counts up";
        last = LabelPower(player);
    }
    EXPECT_GE(last, 19);
    // The count may rest at 19 or 20 but must not run past the real power.
    EXPECT_LE(last, 20);
    const glm::vec3 scale = Object("Player")->transform()->localScale();
    EXPECT_NEAR(scale.x, 1.0f, 1e-5f) << "the shake ends at the rest scale";
    EXPECT_NEAR(scale.y, 1.0f, 1e-5f);
}

TEST_F(PlayerControlTest, TapsOnlyCountWhileClickingIsOn) {
    LoadScene();
    Frames(2);
    input.Tap(100, 100);
    Frames(3);
    EXPECT_EQ(Player()->CurPower(), 1);
    EXPECT_EQ(GameData::PlayerClickCount(), 0);
    // With clicking off no effect is created at all, not even a hidden one.
    EXPECT_EQ(Object("Canvas")->FindChild("ClickNum"), nullptr);
}

TEST_F(PlayerControlTest, TapEffectsGoBackToThePoolAndAreReusedBeforeAnyNewOneIsMade) {
    LoadScene();
    Frames(2);
    PlayerControl* player = Player();
    player->SetCanMove(false);
    player->SetCanClick(true);
    GameObject* pool = Object("Canvas/Pool");
    // Looks at direct children only. The pool is itself a child of the canvas but has no
    // ClickNumAnima, so effects resting inside it are not counted.
    auto effectsUnderCanvas = [&] {
        int n = 0;
        for (const auto& c : Object("Canvas")->children()) n += c->GetComponent<ClickNumAnima>() ? 1 : 0;
        return n;
    };

    input.Tap(200, 200);
    Frames(1);
    GameObject* first = Object("Canvas")->FindChild("ClickNum");
    ASSERT_NE(first, nullptr);
    // An effect lasts 0.4 s, which is 24 frames, so 30 leave a margin for its return to the pool.
    Frames(30);  // 0.3 s of flight and 0.1 s of fading
    ASSERT_EQ(pool->childCount(), 1);
    // The very same object must come back, since pooling relies on moving effects between the two
    // parents and not on copying them.
    EXPECT_EQ(pool->GetChild(0), first);
    EXPECT_FALSE(first->activeSelf());

    input.Tap(300, 300);
    Frames(1);
    EXPECT_EQ(pool->childCount(), 0);
    EXPECT_EQ(first->parent(), Object("Canvas"));
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(effectsUnderCanvas(), 1) << "taken from the pool, not copied";

    // The first effect has used only about 0.05 s of its flight when the next tap comes, so a
    // second one has to be made.
    Frames(2);
    input.Tap(400, 400);  // the first effect is still flying: the pool is empty
    Frames(1);
    EXPECT_EQ(effectsUnderCanvas(), 2);
    // Longer than both effects last, so both end up in the pool and later taps have two to reuse.
    Frames(40);
    EXPECT_EQ(pool->childCount(), 2);
    EXPECT_EQ(effectsUnderCanvas(), 0);
}

TEST_F(PlayerControlTest, PowerClickCountAndPowerPerTapStopAtTheIntegerLimit) {
    GameData::SetCurFoods("12.");
    LoadScene();
    Frames(2);
    PlayerControl* player = Player();
    player->SetCanMove(false);
    player->SetCurPower(INT_MAX - 5);
    player->RefreshClickAddNum();
    // INT_MAX - 5 plus the 12 of the one piece would overflow, so the sum has to be capped.
    EXPECT_EQ(player->clickAddNum, INT_MAX) << "power plus pieces";

    // Set by hand to a small amount, so that this time the overflow happens when the tap adds it
    // to the power.
    player->clickAddNum = 19;
    GameData::SetPlayerClickCount(INT_MAX);
    player->SetCanClick(true);
    input.Tap(100, 100);
    Frames(30);
    EXPECT_EQ(player->CurPower(), INT_MAX);
    EXPECT_EQ(GameData::PlayerClickCount(), INT_MAX);
    // The label's count must also end exactly at the limit, without wrapping around on the way.
    EXPECT_EQ(LabelPower(player), INT_MAX);
}

TEST_F(PlayerControlTest, HalfASecondAfterTheCountdownStartsThePiecesAreStowedOnTheirAnchors) {
    GameData::SetCurFoods("3.6.9.");
    LoadScene();
    Frames(2);
    // This call starts the half second after which the holders are stowed.
    Player()->RefreshClickAddNum();
    Frames(27);  // 0.45 s
    for (int h = 0; h < 3; ++h) EXPECT_TRUE(Object("Holder" + std::to_string(h))->GetComponent<FollowAnima>()->follow);
    // 33 frames since the call, or 0.55 s. The two checks close in on the half second from both
    // sides.
    Frames(6);
    for (int h = 0; h < 3; ++h) {
        // Stowing moves the holder under its anchor, so it is found by the longer path and no
        // longer as a root.
        GameObject* holder = Object("Player/Anchor" + std::to_string(h) + "/Holder" + std::to_string(h));
        ASSERT_NE(holder, nullptr) << "holder " << h << " rides on its anchor";
        EXPECT_FALSE(holder->GetComponent<FollowAnima>()->follow);
    }
}

// --- The run ---

TEST_F(PlayerControlTest, StartRunTurnsPowerIntoSpeedsAndBlowsTheWindOnlyAboveHalfTheTopAnimationSpeed) {
    struct Row {
        int power;
        float toSpeed, toAnimaSpeed, maxAnimaSpeed;
        float runSpeed, animaSpeed;
        bool wind;
    };
    // Each speed is power times its factor, never below 0.1, and the animation speed is capped at
    // the given top. Power 100 gives 100 x 0.05 = 5 and 100 x 0.02 = 2; power 1 gives 0.05, raised
    // to 0.1; 10 x 9 = 90 is cut to 2. With a top of 2 the wind needs more than 1.
    const Row rows[] = {
        {100, 0.05f, 0.02f, 2.0f, 5.0f, 2.0f, true},
        {0, 0.05f, 0.02f, 2.0f, 0.1f, 0.1f, false},     // power 0 still moves
        {1, 0.05f, 1.0f, 2.0f, 0.1f, 1.0f, false},      // exactly half: no wind
        {1, 0.05f, 1.01f, 2.0f, 0.1f, 1.01f, true},
        {10, 0.05f, 9.0f, 2.0f, 0.5f, 2.0f, true},      // capped at the top speed
    };
    LoadScene();
    Frames(2);
    PlayerControl* player = Player();
    GameInfo* info = Info();
    engine::ParticleSystem* wind = player->windEff.Get();
    ASSERT_NE(wind, nullptr);
    for (const Row& r : rows) {
        // Stopped before each row, or wind left over from the previous row would hide that this
        // one started none.
        wind->Stop(true);
        info->powerToSpeedValue = r.toSpeed;
        info->powerToAnimaSpeedValue = r.toAnimaSpeed;
        info->maxRunAnimaSpeed = r.maxAnimaSpeed;
        player->SetCurPower(r.power);
        player->StartRun();
        EXPECT_FLOAT_EQ(player->runSpeed, r.runSpeed) << "power " << r.power;
        EXPECT_FLOAT_EQ(player->runAnimaSpeed, r.animaSpeed);
        EXPECT_EQ(wind->isPlaying(), r.wind) << "anima speed " << r.animaSpeed;
        // The blend is the share of the top speed: 1 at the cap and 0.05 for an animation speed of
        // 0.1.
        EXPECT_FLOAT_EQ(player->Anima()->GetFloat("Blend"), r.animaSpeed / r.maxAnimaSpeed);
        EXPECT_TRUE(player->Anima()->GetBool("Run"));
        EXPECT_EQ(GameData::PlayerRunPowerDate(), r.power);
    }
    const engine::Rigidbody* body = player->rigi.Get();
    // Frozen on every axis during the run, while in the scene file the body may still move along x
    // and z.
    EXPECT_TRUE(body->freezePosition().allFrozen() && body->freezeRotation().allFrozen());
}

TEST_F(PlayerControlTest, TheRunReportsTheTapCountMeasuresFromTheStartLineAndStopsWhenTheRunIsOver) {
    LoadScene();
    Frames(2);
    PlayerControl* player = Player();
    // The count has to be stored before StartRun, which puts it into its analytics event.
    GameData::SetPlayerClickCount(42);
    Counter distanceChanges;
    Events()->OnDistanceChange.AddListener(&distanceChanges, &Counter::Hit);
    // Walking is turned off so that only the run moves the character.
    player->SetCanMove(false);
    player->SetCurPower(100);  // 5 units per second
    player->StartRun();
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back(), std::make_pair(ProgressionStatus::Undefined,
                                                      std::string("StartRun and ClickCount:42")));

    // At 5 units per second each 0.02 s step covers 0.1, so 19 steps reach 1.9. Frames of exactly
    // one step keep these numbers exact.
    Frames(19, kStep);  // 1.9 units: short of the line at z = 2
    EXPECT_NEAR(PlayerPos().z, 1.9f, 1e-4f);
    EXPECT_EQ(Info()->RunDistance(), 0.0f) << "not beyond the line yet";
    Frames(11, kStep);
    EXPECT_NEAR(PlayerPos().z, 3.0f, 1e-4f);
    // Position 3 minus the line at 2. Before the line the distance stays 0 and does not go
    // negative.
    EXPECT_NEAR(Info()->RunDistance(), 1.0f, 1e-4f);
    // 19 + 11 steps: the event is also raised on the steps before the line, where the distance
    // does not change, so a listener cannot take it as proof of progress.
    EXPECT_EQ(distanceChanges.count, 30) << "raised on every physics step of the run";
    EXPECT_FLOAT_EQ(player->Anima()->speed, player->runAnimaSpeed);

    // The listeners run inside this call, so the checks below need no frame in between.
    Events()->OnRunComplete.Invoke();
    EXPECT_FALSE(player->startRun);
    EXPECT_FALSE(player->Anima()->GetBool("Run"));
    EXPECT_TRUE(player->Anima()->GetBool("Complete"));
    EXPECT_FLOAT_EQ(player->Anima()->speed, 1.0f);
    EXPECT_FALSE(player->windEff->isPlaying());
    EXPECT_EQ(analytics.events.back(), std::make_pair(ProgressionStatus::Complete, std::string("RunComplete")));
    const glm::vec3 at = PlayerPos();
    Frames(10, kStep);
    EXPECT_EQ(PlayerPos(), at);
    // Still 30, so a finished run no longer reports any distance.
    EXPECT_EQ(distanceChanges.count, 30);
}

// --- Contacts ---

TEST_F(PlayerControlTest, WallsTurnSolidAndDistanceLabelsGoAwayButNotWhileContactsAreOff) {
    // Three triggers share one spot, told apart by tag: a wall, a distance label and an untagged
    // bush. They stand 5 units from the start, so nothing touches the character before the test
    // moves it there.
    LoadScene(R"(
        {"name": "WallPiece", "tag": "Wall", "transform": {"position": [5, 0, 0]}, "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
            {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "Distance", "tag": "Text", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]},
        {"name": "Bush", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]})");
    Frames(2, kStep);
    GameObject* wall = Object("WallPiece");
    GameObject* label = Object("Distance");
    GameObject* player = Object("Player");

    // Contacts are turned off before the character is moved, so overlapping the bodies must change
    // none of them.
    Player()->SetCanCheck(false);
    player->transform()->SetPosition({5, 0, 0});
    Frames(2, kStep);
    EXPECT_TRUE(wall->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_TRUE(wall->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(label->activeSelf());

    // The character leaves while contacts are still off and returns with them on, so the second
    // visit is a fresh entry and not the old overlap going on.
    player->transform()->SetPosition({0, 0, 0});
    Frames(2, kStep);
    Player()->SetCanCheck(true);
    player->transform()->SetPosition({5, 0, 0});
    Frames(1, kStep);
    // A wall that was hit stops being a trigger and stops being kinematic, so from then on physics
    // moves it.
    EXPECT_FALSE(wall->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_FALSE(wall->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(label->activeSelf());
    EXPECT_TRUE(Object("Bush")->activeSelf()) << "untagged bodies are left alone";
}

// --- Back to the start ---

TEST_F(PlayerControlTest, TheReturnResetsThePowerGlidesHomeWithACameraRollAndReleasesTheFood) {
    GameData::SetCurFoods("3.");
    LoadScene();
    Frames(2);
    PlayerControl* player = Player();
    player->SetCanMove(false);
    player->RefreshClickAddNum();
    // About 0.58 s, past the half second for stowing, so the return has holders to release.
    Frames(35);  // stowed
    player->SetCurPower(500);
    player->StartRun();
    // Power 500 gives 25 units per second, so half a second brings the character about 12.5 units
    // out.
    Frames(30);
    // The run has to end before the return is clicked, as the Complete pose checked below is set
    // by this event.
    Events()->OnRunComplete.Invoke();
    const glm::vec3 runEnd = PlayerPos();
    ASSERT_GT(runEnd.z, 1.0f);

    Events()->OnClickReturn.Invoke();
    EXPECT_EQ(player->CurPower(), 1) << "the stored power, not the run's";
    EXPECT_EQ(LabelPower(player), 1);
    EXPECT_FALSE(player->CanCheck());
    EXPECT_FALSE(player->Anima()->GetBool("Complete"));

    Frames(30);  // half way
    // The glide lasts one second at an even pace and ends at the origin, so after 30 frames half
    // of the run's end position is left. The tolerance allows for a frame's difference.
    EXPECT_NEAR(glm::length(PlayerPos() - runEnd * 0.5f), 0.0f, 0.05f);
    // The camera makes one full turn about its view axis during the glide, so half way it is
    // upside down, with its 30 degree tilt kept.
    const glm::quat halfRoll = engine::QuatFromEuler({30, 0, 180});
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(Object("Camera")->transform()->rotation(), halfRoll)), 0.999f);
    EXPECT_FALSE(player->CanMove());

    Frames(32);
    EXPECT_NEAR(glm::length(PlayerPos()), 0.0f, 1e-4f);
    const glm::vec3 euler = Object("Camera")->transform()->eulerAngles();
    EXPECT_NEAR(euler.x, 30.0f, 1e-3f);
    // An angle just under a full turn also counts as 0. For 359.9995 the sum is 360.9995, the
    // remainder 0.9995 and the result -0.0005.
    EXPECT_NEAR(std::fmod(euler.z + 1.0f, 360.0f) - 1.0f, 0.0f, 1e-3f);
    EXPECT_TRUE(player->CanCheck());
    EXPECT_TRUE(player->CanMove());
    const engine::Rigidbody* body = player->rigi.Get();
    // The run froze all axes. Home again, x and z are free for walking and y stays frozen, just as
    // in the scene file.
    EXPECT_EQ(body->freezePosition(), (engine::FreezeAxes{false, true, false}));
    EXPECT_TRUE(body->freezeRotation().allFrozen());
    for (int h = 0; h < 3; ++h) {
        GameObject* holder = Object("Holder" + std::to_string(h));
        // Found by its bare name, so the holder has left its anchor and Pieces can be used again
        // below.
        ASSERT_NE(holder, nullptr) << "holder " << h << " is a root again";
        auto* chain = holder->GetComponent<FollowAnima>();
        EXPECT_TRUE(chain->follow);
        EXPECT_TRUE(chain->CanCheck());
    }
    EXPECT_EQ(Pieces(0), std::vector<std::string>{"Orange1"}) << "the food stays";
}

TEST_F(PlayerControlTest, TheGlideHomeAfterAFastRunLeavesTheWallsNearTheStartStanding) {
    // The glide's last frame covers 1/60 of the way back: from 600 units out, 10 units, over these two.
    LoadScene(R"(
        {"name": "WallPiece", "tag": "Wall", "transform": {"position": [0, 0.5, 4]}, "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 0.3]},
            {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "Distance", "tag": "Text", "transform": {"position": [0, 0.5, 6]},
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 0.3]}]})");
    Frames(2);
    PlayerControl* player = Player();
    // Contacts must stay off through the whole glide, its last frame included. That frame ends at
    // the origin but sweeps over the wall at 4 and the label at 6, so switching them on too early
    // would count both as touched.
    player->SetCanMove(false);
    player->RunState();
    player->SetCanCheck(false);  // out there without touching anything on the way
    // Placed there directly, since only the way back is under test.
    Object("Player")->transform()->SetPosition({0, 0, 600});
    Frames(2);
    Events()->OnClickReturn.Invoke();
    // The glide takes 60 frames. The rest give physics steps with contacts on again, in which a
    // late contact would show.
    Frames(70);
    EXPECT_EQ(PlayerPos(), glm::vec3(0.0f));
    EXPECT_TRUE(player->CanCheck());
    GameObject* wall = Object("WallPiece");
    // Asked only after contacts are back on, so the check covers the moment of switching too.
    EXPECT_TRUE(wall->GetComponent<engine::BoxCollider>()->isTrigger()) << "passed on the way home: left standing";
    EXPECT_TRUE(wall->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(Object("Distance")->activeSelf());

    // Contacts are back: the next run knocks the wall over.
    player->SetCurPower(100);
    player->StartRun();
    // The wall at 4 and the label at 6 both lie within these 7.5 units, which proves that the
    // earlier checks passed because contacts were off and not because the bodies could not be
    // touched.
    Frames(90);  // 7.5 units at 5 per second
    EXPECT_FALSE(wall->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_FALSE(Object("Distance")->activeSelf());
}
