// A list grown past its budget is reported once, by the budget's name; a list within it says nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Budget.h"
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
