// The game's moments felt in the hand: each moment's pattern with "Vibrate" on, nothing with it off,
// and a moment repeated while its pattern still plays felt once.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/Preferences.h"
#include "game/state/GameData.h"
#include "game/state/Haptics.h"
#include "tests/support/RecordingVibration.h"

namespace {

constexpr HapticCue kAll[] = {HapticCue::Purchase, HapticCue::CountdownTap, HapticCue::WallBurst, HapticCue::Reward};

std::vector<int> PatternOf(HapticCue cue) {
    const auto p = Haptics::Pattern(cue);
    return {p.begin(), p.end()};
}

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Preferences::SetCurrent(&prefs); }
    void TearDown() override { engine::Preferences::SetCurrent(nullptr); }
    // Frame time passes in 1/100 s frames, so a pattern's end falls within a frame of where it is.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 100.0 + 0.5); ++i) engine->Frame(0.01f);
    }

    engine::MemoryPreferences prefs;
    std::optional<engine::Engine> engine{std::in_place};
    testing_support::RecordingVibration motor;
};

}  // namespace

TEST_F(HapticsTest, EachMomentPlaysItsOwnPatternOnlyWhileVibrateIsOn) {
    struct Row {
        const char* stored;  // "VibrateIsOn", or nullptr for a fresh install
        bool felt;
    };
    const Row rows[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", false}};
    for (const Row& r : rows) {
        prefs.DeleteAll();
        if (r.stored) prefs.SetInt("VibrateIsOn", std::stoi(r.stored));
        motor.played.clear();
        std::vector<std::vector<int>> expected;
        for (HapticCue cue : kAll) {
            Haptics::Feel(cue);
            if (r.felt) expected.push_back(PatternOf(cue));
            Seconds(0.5);
        }
        EXPECT_EQ(motor.played, expected) << "VibrateIsOn " << (r.stored ? r.stored : "unset");
    }
    std::vector<int> tap = PatternOf(HapticCue::CountdownTap), purchase = PatternOf(HapticCue::Purchase);
    EXPECT_LT(tap[0], purchase[0]) << "a countdown tap is the shortest";
}

TEST_F(HapticsTest, AMomentRepeatedWhileItsPatternPlaysIsFeltOnce) {
    Seconds(1.0);
    for (int brick = 0; brick < 12; ++brick) Haptics::Feel(HapticCue::WallBurst);  // one wall's bricks in a step
    Haptics::Feel(HapticCue::Purchase);  // another moment is not held back
    EXPECT_EQ(motor.played, (std::vector<std::vector<int>>{PatternOf(HapticCue::WallBurst), PatternOf(HapticCue::Purchase)}));

    Seconds(0.1);  // past the burst's 60 ms: the next wall is felt
    Haptics::Feel(HapticCue::WallBurst);
    EXPECT_EQ(motor.played.size(), 3u);
}

TEST_F(HapticsTest, ANewEnginesClockDoesNotHoldBackWhatTheOldOneFelt) {
    Seconds(2.0);
    Haptics::Feel(HapticCue::Reward);
    engine.reset();
    engine.emplace();  // its clock starts at 0 again, behind the last reward's time
    Haptics::Feel(HapticCue::Reward);
    EXPECT_EQ(motor.played.size(), 2u);
}
