/*
 * Fills the effect with copies of its one coin, then runs a routine that scatters the coins, waits
 * and launches them one by one at the target. Each arrival comes back through a tween completion,
 * which raises the sound cue and reports the running total through CoinLanded. The last completion
 * also runs the caller's action and then hides the object, so control returns to the caller just
 * once, at the end.
 */
#include "game/screens/MoneyRewardEffect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RectTransform.h"
#include "engine/math/Random.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/state/SoundCue.h"

ENGINE_DEFINE_TYPE(MoneyRewardEffect)

void MoneyRewardEffect::Init(glm::vec3 StartWorldPos, glm::vec3 targetPos, int count, float radius,
                             std::function<void()> callback) {
    transform()->SetPosition(StartWorldPos);
    Init(targetPos, count, radius, std::move(callback));
}

void MoneyRewardEffect::Init(glm::vec3 targetPos, int count, float radius, std::function<void()> callBack) {
    engine::GameObject* coin = gameObject()->GetChild(0);
    if (!coin) {
        // Without a coin nothing can arrive; still keep the caller's promise.
        engine::Log::Error("MoneyRewardEffect: the effect has no coin to fly", this);
        // Reported as one coin of one, so a counter that follows the effect still reaches its
        // total.
        CoinLanded(1, true);
        if (callBack) callBack();
        gameObject()->SetActive(false);
        return;
    }
    // Starts at 1 because the template coin flies too: a count of 5 makes 4 copies, and a count of
    // 1 makes none.
    for (int i = 1; i < count; ++i) engine::Instantiate(coin, transform());
    StartRoutine(Fly(targetPos, radius, std::move(callBack)));
}

engine::Routine MoneyRewardEffect::Fly(glm::vec3 targetPos, float radius, std::function<void()> callBack) {
    engine::GameObject* self = gameObject();
    // At least 1, since Init starts the routine only when child 0 exists; the index coins - 1
    // below relies on that.
    const int coins = self->childCount();
    // Scatter: the horizontal offset is scaled by a drawn distance, the vertical one by the full radius.
    for (int i = 0; i < coins; ++i) {
        engine::Transform* t = self->GetChild(i)->transform();
        // A coin without a rect has no anchored position to scatter from; it stays put here but
        // still flies below.
        if (!t->isRect()) continue;
        auto* rect = static_cast<engine::RectTransform*>(t);
        const float a = engine::Random::Range(0.0f, kMaxAngle);
        const glm::vec2 p = rect->anchoredPosition();
        const float r = engine::Random::Range(0.25f * radius, radius);
        engine::Tween::AnchorPosX(rect, p.x + std::cos(a) * r, kScatterSeconds);
        engine::Tween::AnchorPosY(rect, p.y + std::sin(a) * radius, kScatterSeconds);
    }
    // Longer than kScatterSeconds (0.3 against 0.2), so the scatter is over before a Move takes
    // hold of the same coin.
    co_await engine::Seconds{kScatterPause};

    const engine::Seconds gap{kLaunchGap};
    // The completions run later, when the component may be gone, so they hold a Ref and test it
    // instead of using this.
    engine::Ref<MoneyRewardEffect> me = this;
    for (int i = 0; i + 1 < coins; ++i) {
        engine::Tween::Move(self->GetChild(i)->transform(), targetPos, kFlySeconds).OnComplete([me, coins] {
            SoundCues::Raise(SoundCue::CoinsLanded);
            if (MoneyRewardEffect* effect = me.Get()) effect->CoinLanded(coins);
        });
        // With 5 coins the launches come about 0, 0.03, 0.06, 0.09 and 0.12 seconds after the
        // pause.
        co_await gap;
    }
    // Only the last coin's arrival ends the effect; the others landed before it.
    engine::Ref<engine::GameObject> effect = self;
    engine::Tween::Move(self->GetChild(coins - 1)->transform(), targetPos, kFlySeconds)
        .OnComplete([me, effect, coins, callBack = std::move(callBack)] {
            SoundCues::Raise(SoundCue::CoinsLanded);
            // Every coin counts as landed once the last has, whichever tween finished first.
            if (MoneyRewardEffect* e = me.Get()) e->CoinLanded(coins, true);
            if (callBack) callBack();
            if (engine::GameObject* o = effect.Get()) o->SetActive(false);
        });
}

void MoneyRewardEffect::CoinLanded(int coins, bool last) {
    // The cap keeps the full total for the last coin: 5 coins report 1, 2, 3, 4 and then 5, even
    // if completions arrive out of order.
    landed_ = last ? coins : std::min(landed_ + 1, coins - 1);
    if (onCoinLanded_) onCoinLanded_(landed_, coins);
}
