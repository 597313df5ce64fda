// The flying coins: one effect per reward, its coins scatter, fly one after another and the caller's
// action runs when the last one lands.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Random.h"
#include "engine/ui/Canvas.h"
#include "game/screens/MoneyEffectFactory.h"
#include "game/screens/MoneyRewardEffect.h"
#include "tests/game/screens/ScreensTestSupport.h"

using engine::GameObject;

namespace {

class MoneyRewardEffectTest : public screens_test::ScreensTest {
protected:
    MoneyRewardEffectTest() {
        canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<engine::Canvas>();
        engine::Random::Seed(7);
        Step();
    }
    MoneyRewardEffect& Make() {
        MoneyRewardEffect* effect = MoneyEffectFactory::GetCoinRewardEffect(canvas->transform());
        EXPECT_NE(effect, nullptr) << Errors();
        return *effect;
    }
    // Frames until `done` holds, at most `limit`; nothing if it never does.
    template <class F>
    std::optional<int> FramesUntil(F done, int limit = 240) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (done()) return frame;
        }
        return std::nullopt;
    }

    const glm::vec3 start{200.0f, 400.0f, 0.0f};
    const glm::vec3 target{900.0f, 1800.0f, 0.0f};
};

struct TimingRow {
    int count;
    int coins;       // coins made
    float earliest;  // seconds from Init to the callback
    float latest;
};

class CoinTimingTest : public MoneyRewardEffectTest, public ::testing::WithParamInterface<TimingRow> {};

TEST_P(CoinTimingTest, TheCallbackRunsOnceWhenTheLastCoinLands) {
    const TimingRow row = GetParam();
    MoneyRewardEffect& effect = Make();
    int calls = 0;
    std::vector<glm::vec3> atCallback;
    GameObject* root = effect.gameObject();
    effect.Init(start, target, row.count, 200.0f, [&] {
        ++calls;
        for (int i = 0; i < root->childCount(); ++i) atCallback.push_back(root->GetChild(i)->transform()->position());
    });
    EXPECT_EQ(root->childCount(), row.coins);
    EXPECT_EQ(root->transform()->position(), start);

    const std::optional<int> frames = FramesUntil([&] { return calls > 0; });
    ASSERT_TRUE(frames.has_value()) << "the callback never ran";
    const float seconds = *frames / 60.0f;
    EXPECT_GE(seconds, row.earliest);
    EXPECT_LE(seconds, row.latest);
    // Every coin has landed by then: the earlier ones left first and took as long.
    ASSERT_EQ(atCallback.size(), static_cast<size_t>(row.coins));
    for (const glm::vec3& p : atCallback) EXPECT_LT(glm::distance(p, target), 1e-2f);
    EXPECT_FALSE(root->activeSelf()) << "the effect hides itself after the callback";
    EXPECT_EQ(root->parent(), canvas) << "it stays under its parent";

    Step(120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

// 0.3 s pause, 0.03 s between launches, 0.4 s flight: 1.27 s for twenty coins; at 60 frames a second each
// 0.03 s gap takes two frames, so the frames add up to about 1.33 s.
INSTANTIATE_TEST_SUITE_P(Counts, CoinTimingTest,
                         ::testing::Values(TimingRow{20, 20, 1.27f, 1.36f}, TimingRow{1, 1, 0.7f, 0.75f},
                                           TimingRow{0, 1, 0.7f, 0.75f}),
                         [](const ::testing::TestParamInfo<TimingRow>& info) {
                             return "Count" + std::to_string(info.param.count);
                         });

TEST_F(MoneyRewardEffectTest, CoinsScatterWithinTheRadiusThenLeaveInChildOrder) {
    MoneyRewardEffect& effect = Make();
    GameObject* root = effect.gameObject();
    effect.Init(start, target, 5, 200.0f, {});
    StepSeconds(0.25f);
    bool moved = false;
    for (int i = 0; i < 5; ++i) {
        const glm::vec2 p = static_cast<engine::RectTransform*>(root->GetChild(i)->transform())->anchoredPosition();
        EXPECT_LE(std::abs(p.x), 200.0f + 1e-3f);
        EXPECT_LE(std::abs(p.y), 200.0f + 1e-3f);
        moved = moved || glm::length(p) > 1.0f;
    }
    EXPECT_TRUE(moved) << "the coins pop out around the start";

    // Shortly after the first launch the first coin is under way and the last still waits.
    StepSeconds(0.15f);
    const float first = glm::distance(root->GetChild(0)->transform()->position(), target);
    const float last = glm::distance(root->GetChild(4)->transform()->position(), target);
    EXPECT_LT(first, last);

    // No callback: the effect only hides at the end.
    Step(60);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(MoneyRewardEffectTest, TwoRewardsStartedCloseTogetherPlayApart) {
    std::vector<std::string> order;
    MoneyRewardEffect& a = Make();
    a.Init(start, target, 20, 200.0f, [&] { order.push_back("a"); });
    Step(10);
    MoneyRewardEffect& b = Make();
    EXPECT_NE(&a, &b);
    b.Init(start, target, 3, 200.0f, [&] { order.push_back("b"); });
    Step(120);
    // The later, smaller burst lands first; each callback runs once, for its own effect.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(canvas->childCount(), 2);
    EXPECT_EQ(MoneyEffectFactory::LoadCount(), 1) << "the template is read once per process";
}

}  // namespace

// A counter following the coins: each landing reports one more, never all before the last, and all of them
// just before the caller's action.
TEST_F(MoneyRewardEffectTest, EachLandingIsReportedInOrderTheLastBeforeTheCallback) {
    for (const int count : {20, 1}) {
        SCOPED_TRACE("count " + std::to_string(count));
        MoneyRewardEffect& effect = Make();
        std::vector<int> landed;
        int atCallback = -1;
        effect.SetOnCoinLanded([&](int n, int coins) {
            EXPECT_EQ(coins, count);
            landed.push_back(n);
        });
        effect.Init(start, target, count, 200.0f, [&] { atCallback = landed.empty() ? 0 : landed.back(); });
        StepSeconds(0.65f);
        EXPECT_TRUE(landed.empty()) << "no coin has reached the counter yet";
        Step(120);
        std::vector<int> expected;
        for (int i = 1; i <= count; ++i) expected.push_back(i);
        EXPECT_EQ(landed, expected);
        EXPECT_EQ(atCallback, count);
    }
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}
