/*
 * Sets a food piece's model bobbing without end: Start checks that there is a child, and Bob waits
 * a random time and then starts a looping tween.
 */
#include "game/feeding/FoodObj.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/Tween.h"

ENGINE_DEFINE_TYPE(FoodObj)

void FoodObj::Describe(engine::Fields&) {}

void FoodObj::Start() {
    if (transform()->childCount() == 0) {
        engine::Log::Warning("FoodObj: the piece has no model child to bob", this);
        return;
    }
    StartRoutine(Bob());
}

engine::Routine FoodObj::Bob() {
    co_await engine::Seconds{engine::Random::Range(0.0f, kMaxBobDelay)};
    engine::Transform* model = transform()->GetChild(0);
    if (!model) co_return;  // the model went away during the pause
    // The target is a local position, not an offset: a model resting at the origin swings between
    // y 0 and 0.1, two seconds for a full cycle.
    engine::Tween::MoveLocal(model, glm::vec3(0.0f, kBobHeight, 0.0f), kBobDuration)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}
