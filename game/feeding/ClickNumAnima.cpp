/*
 * Plays a burst of flying number texts on a pooled UI effect. Awake gathers the texts into nums,
 * SetNum writes a value on them, and Play, started by each enable, resets, launches and fades them
 * before it hands the object back to the pool. Awake has to fill nums first: until then SetNum has
 * nothing to write to and Play has nothing to move.
 */
#include "game/feeding/ClickNumAnima.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/feeding/GameInfo.h"

ENGINE_DEFINE_TYPE(ClickNumAnima)

void ClickNumAnima::Describe(engine::Fields& f) { f.Field("numCount", &ClickNumAnima::numCount).Range(1, 100); }

void ClickNumAnima::Awake() {
    gameInfo_ = GameInfo::Instance();
    num = GetComponentInChildren<engine::Text>(true);
    nums.clear();
    if (!num) {
        engine::Log::Error("ClickNumAnima: the effect has no Text to show the number on", this);
        return;
    }
    if (numCount < 1) {
        engine::Log::Warning("ClickNumAnima: numCount " + std::to_string(numCount) + " is below 1; showing one number",
                             this);
        numCount = 1;
    }
    nums.push_back(num);
    if (num->gameObject() == gameObject() && numCount > 1) {
        // A copy of the effect's own object would carry another effect: the number must sit on a child.
        engine::Log::Error("ClickNumAnima: the number's Text is on the effect itself; showing one number", this);
        return;
    }
    for (int i = 1; i < numCount; ++i) nums.push_back(engine::Instantiate(num.Get(), transform()));
}

void ClickNumAnima::OnEnable() { playing_ = StartRoutine(Play()); }

void ClickNumAnima::OnDisable() { StopRoutine(playing_); }

void ClickNumAnima::SetNum(int value) {
    const std::string text = "+" + std::to_string(value);
    for (const auto& copy : nums)
        if (engine::Text* t = copy.Get()) t->SetText(text);
}

engine::Routine ClickNumAnima::Play() {
    // The copies share a full circle evenly: with 4 of them turn is 90, so they point to 0, 90,
    // 180 and 270 degrees. The fallback to 1 keeps the divisor above zero when Awake found no
    // text.
    const float turn = 360.0f / static_cast<float>(nums.empty() ? 1 : nums.size());
    for (size_t k = 0; k < nums.size(); ++k) {
        engine::Text* t = nums[k].Get();
        if (!t) continue;
        // A burst cut short by a deactivation leaves its tweens behind; a new burst starts clean.
        engine::Tween::KillAll(t->gameObject());
        // The previous burst faded this text to 0, so a reused effect would stay invisible without
        // the reset.
        t->SetAlpha(1.0f);
        engine::Transform* tr = t->transform();
        tr->SetLocalRotation(engine::QuatFromEuler(glm::vec3(0.0f, 0.0f, turn * static_cast<float>(k))));
        tr->SetLocalPosition(glm::vec3(0.0f));
    }
    for (const auto& copy : nums) {
        engine::Text* t = copy.Get();
        if (!t) continue;
        engine::Transform* tr = t->transform();
        const glm::vec3 p = tr->position();
        // The rotation set in the first loop decides this direction, so that loop has to come
        // first.
        const glm::vec3 u = tr->up();
        tr->SetPosition(p + u * kStartDistance);
        // Both distances count from p, read before the jump to the start distance, so the text
        // travels 200 units and not 250.
        engine::Tween::Move(tr, p + u * kEndDistance, kFlyTime);
    }
    co_await engine::Seconds{kFlyTime};

    for (const auto& copy : nums) {
        engine::Text* t = copy.Get();
        if (!t) continue;
        // The tween's callbacks run on later frames, when the text may be gone, so they hold a Ref
        // and test it at each use.
        engine::Ref<engine::Text> ref(t);
        engine::Tween::Float(
            t, [ref] { return ref ? ref->alpha() : 0.0f; },
            [ref](float a) {
                if (ref) ref->SetAlpha(a);
            },
            0.0f, kFadeTime);
    }
    co_await engine::Seconds{kFadeTime};

    GameInfo* info = gameInfo_.Get();
    engine::GameObject* pool = info ? info->clickNumAnimaPool.Get() : nullptr;
    if (pool)
        gameObject()->SetParent(pool, true);
    else
        engine::Log::Error("ClickNumAnima: no tap-number pool (GameInfo.clickNumAnimaPool) to go back to", this);
    // Deactivating runs OnDisable, which stops this very routine, so it has to stay the last step.
    gameObject()->SetActive(false);
}
