// The desktop's vibration: with no device that rumbles (this machine has none), it says so once and every
// call, of any pattern, does nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/sdl2/SdlVibration.h"

TEST(SdlVibrationTest, WithoutARumblingDeviceItSaysSoOnceAndEveryCallDoesNothing) {
    engine::CaptureLogSink logs;
    {
        engine::SdlVibration vibration;
        if (vibration.hasDevice()) GTEST_SKIP() << "a device that rumbles is attached";
        const std::vector<std::vector<int>> patterns{{35}, {0, 50, 20}, {40, 60, 90}, {}};
        for (const auto& p : patterns) vibration.Vibrate(p);
        engine::Vibration::SetBackend(&vibration);
        engine::Vibration::Play({12});
        engine::Vibration::SetBackend(nullptr);
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Info, "No vibration"), 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0);
}
