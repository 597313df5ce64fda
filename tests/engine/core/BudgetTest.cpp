// A list grown past its budget is reported once, by the budget's name; a list within it says nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Budget.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct WarningRecorder : engine::ILogSink {
    WarningRecorder() { engine::Log::AddSink(this); }
    ~WarningRecorder() override { engine::Log::RemoveSink(this); }
    void Write(const engine::LogLine& line) override {
        if (line.level == engine::LogLevel::Warning) warnings.push_back(line.message);
    }
    std::vector<std::string> warnings;
};

}  // namespace

TEST(Budget, AListPastItsBudgetIsReportedOnceByName) {
    const engine::Budget budget{"test.outgrown", 4};
    const engine::Budget other{"test.within", 16};
    std::vector<int> list, small;
    engine::ReserveBudget(list, budget);
    engine::ReserveBudget(small, other);
    WarningRecorder log;

    for (int i = 0; i < 4; ++i) list.push_back(i);
    engine::CheckBudget(list, budget);
    EXPECT_TRUE(log.warnings.empty()) << "a list filled to its budget is within it";

    for (int i = 0; i < 20; ++i) {
        list.push_back(i);
        small.push_back(i % 3);
        engine::CheckBudget(list, budget);
        if (small.size() <= 16) engine::CheckBudget(small, other);
    }
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("test.outgrown"), std::string::npos) << log.warnings[0];

    // A list that stays past its budget is checked every step: that costs no allocation.
    testing_support::StartCountingAllocations();
    engine::CheckBudget(list, budget);
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

// The engine's own systems are made with its configuration's figures, not the usual ones: the input's
// lists, made with room for 4 events, say so once when bursts of 40 arrive frame after frame.
TEST(Budget, TheInputTakesItsRoomFromTheEngineConfiguration) {
    engine::EngineConfig config;
    config.budget.input.events.count = 4;
    engine::Engine engine(config);
    engine::InputState& input = engine::InputSystem::Of(engine);
    WarningRecorder log;

    for (int i = 0; i < 4; ++i) input.PushMouseMove(static_cast<float>(i), 0.0f);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(log.warnings.empty()) << log.warnings[0];

    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 40; ++i) input.PushMouseMove(static_cast<float>(i), 0.0f);
        engine.Frame(1.0f / 60.0f);
    }
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("input.events of 4"), std::string::npos) << log.warnings[0];
}
