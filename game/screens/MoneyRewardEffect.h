#pragma once
// MoneyRewardEffect: a burst of coins that pop out around a start point and then fly, one after another,
// to a money counter; when the last coin arrives the caller's action runs and the effect hides itself.
// It sits on the root of the coin effect template, whose only child is the coin that every coin copies.
// An effect plays once: it is never reused, and it stays (inactive) under its parent until that goes.
#include <functional>
#include <glm/glm.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class MoneyRewardEffect : public engine::Component {
    ENGINE_COMPONENT(MoneyRewardEffect)
public:
    static constexpr float kScatterSeconds = 0.2f;
    static constexpr float kScatterPause = 0.3f;
    static constexpr float kFlySeconds = 0.4f;
    static constexpr float kLaunchGap = 0.03f;
    static constexpr float kMaxAngle = 6.18f;  // the scatter angle is drawn from [0, kMaxAngle] radians

    // Places the effect at StartWorldPos and plays it towards targetPos (world positions) with `count`
    // coins (at least one), scattered within `radius` canvas units. callback may be empty.
    void Init(glm::vec3 StartWorldPos, glm::vec3 targetPos, int count, float radius, std::function<void()> callback);
    // Called as each coin lands, with how many have landed and how many fly in all, before the last one's
    // callback; set it before Init. A counter that follows it counts up as the coins arrive.
    void SetOnCoinLanded(std::function<void(int landed, int coins)> onLanded) { onCoinLanded_ = std::move(onLanded); }

private:
    void Init(glm::vec3 targetPos, int count, float radius, std::function<void()> callBack);
    engine::Routine Fly(glm::vec3 targetPos, float radius, std::function<void()> callBack);
    void CoinLanded(int coins, bool last = false);

    std::function<void(int, int)> onCoinLanded_;
    int landed_ = 0;
};
