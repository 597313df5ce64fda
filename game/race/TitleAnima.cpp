/*
 * Starts endless linear tweens on a title's children, either one rocking child or a staggered row
 * of bobbing ones, and leaves the motion to the tweens from then on.
 */
#include "game/race/TitleAnima.h"

#include "engine/base/Ref.h"
#include "engine/core/Describe.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

ENGINE_DEFINE_TYPE(TitleAnima)

void TitleAnima::Describe(engine::Fields& f) { f.Field("rotate", &TitleAnima::rotate); }

void TitleAnima::Start() {
    if (!rotate) {
        StartRoutine(Anima());
        return;
    }
    if (engine::Transform* child = transform()->GetChild(0))
        engine::Tween::RotateLocal(child, glm::vec3(0.0f, 0.0f, kRockAngle), kPassTime, engine::RotateMode::Fast)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

engine::Routine TitleAnima::Anima() {
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::Transform* child = transform()->GetChild(i);
        if (!child) continue;
        // The target is taken from where the child rests at this moment: a local y of 1.0 swings
        // between 1.0 and 1.2. Child 2 starts 0.4 s after child 0.
        engine::Tween::MoveLocal(child, child->localPosition() + glm::vec3(0.0f, kBobHeight, 0.0f), kPassTime)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
        co_await engine::Seconds{kChildDelay};
    }
}
