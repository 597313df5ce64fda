// The vibration service: what reaches the platform's backend, and the null backend when none is installed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/device/Vibration.h"
#include "tests/support/RecordingVibration.h"

using testing_support::RecordingVibration;

TEST(VibrationTest, APatternReachesTheBackendWithItsEntriesKeptInRange) {
    struct Row {
        std::vector<int> asked;
        std::vector<std::vector<int>> played;
    };
    const Row rows[] = {
        {{30}, {{30}}},
        {{40, 60, 90}, {{40, 60, 90}}},
        {{0, 50, 20}, {{0, 50, 20}}},        // a pause first still plays what follows
        {{5000, -3, 10}, {{1000, 0, 10}}},   // cut to a second, a negative pause is none
        {{}, {}},                            // nothing to feel
        {{0}, {}},
        {{0, 200, -4}, {}},                  // only pauses
    };
    for (const Row& r : rows) {
        RecordingVibration motor;
        engine::Vibration::Play(r.asked);
        EXPECT_EQ(motor.played, r.played) << "pattern of " << r.asked.size();
    }
}

TEST(VibrationTest, TheNullBackendTakesOverOnceThePlatformsIsRemoved) {
    {
        RecordingVibration motor;
        EXPECT_EQ(&engine::Vibration::Backend(), &motor);
    }
    EXPECT_EQ(dynamic_cast<RecordingVibration*>(&engine::Vibration::Backend()), nullptr);
    engine::Vibration::Play({20});  // taken, and nothing happens
    RecordingVibration later;
    EXPECT_TRUE(later.played.empty()) << "nothing was held back for the next backend";
}
