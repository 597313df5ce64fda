#pragma once
// One pooled tween. TweenManager owns these; Tween fills them in; nothing else should touch them.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/base/List.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

namespace engine::detail {

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    Rotation,            // shortest path between two world rotations
    LocalRotation,
    RotationEuler,       // each world Euler angle moves linearly ("beyond 360")
    LocalRotationEuler,
    Scale,
    AnchorX,
    AnchorY,
    Float,
    ShakeScale,
};

struct TweenRecord {
    // Slot bookkeeping.
    uint32_t generation = 1;  // bumped when the slot is freed; handles compare against it
    uint64_t id = 0;          // creation order, unique per manager
    uint32_t bornFrame = 0;   // frame serial at creation: a tween does not move in the frame that made it
    bool alive = false;
    bool busy = false;         // its setter is running; freeing the slot waits until it returns
    bool releasePending = false;
    bool completing = false;   // jumping to its end: a kill-with-complete from its own setter is ignored

    // What it drives. The tween ends, without completing, once either reference reads empty.
    TweenKind kind = TweenKind::Position;
    Ref<GameObject> target;
    Ref<Component> ownerComponent;  // set only for float tweens owned by a component
    glm::vec3 from{0.0f}, to{0.0f};  // floats and anchors use .x
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f}, toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::function<void(float)> setter;
    List<glm::vec3> shakeOffsets;  // kept across reuse of the slot

    // Timing.
    float duration = 0;
    float delay = 0;  // left to wait
    float time = 0;   // into the current pass
    int loops = 1;    // -1: forever
    int pass = 0;     // current pass; endless loops keep only its parity
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
};

}  // namespace engine::detail
