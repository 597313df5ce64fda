#pragma once
// Tween: makes tweens. Each one drives one value from what it is now to `end` over `duration` seconds,
// advancing once per frame after routines; one made during a frame first moves in the next frame.
// Default ease: OutQuad (shakes: Linear). The target is held by handle: when the object (or the owning
// component of a float tween) is destroyed, the tween ends without completing. Tweens keep running while
// their object is inactive.
//
// A null target or a negative duration logs an error; a null target gives a dead handle.
#include <functional>
#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Component;
class GameObject;
class RectTransform;
class Transform;

// Fast: the shortest way between the two rotations. Beyond360: each Euler angle moves linearly from its
// current reading (in [0, 360)) to the given end value, so (0, 0, 0) -> (0, 0, 720) spins twice.
enum class RotateMode { Fast, Beyond360 };
inline const char* EngineEnumNames(RotateMode) { return "Fast, Beyond360"; }

class Tween {
public:
    Tween() = delete;

    static TweenHandle Move(Transform* target, glm::vec3 end, float duration);
    static TweenHandle MoveLocal(Transform* target, glm::vec3 end, float duration);
    // End rotation as Euler degrees.
    static TweenHandle Rotate(Transform* target, glm::vec3 endEuler, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle RotateLocal(Transform* target, glm::vec3 endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Local scale.
    static TweenHandle Scale(Transform* target, glm::vec3 end, float duration);
    static TweenHandle Scale(Transform* target, float end, float duration) {
        return Scale(target, glm::vec3(end), duration);
    }
    static TweenHandle AnchorPosX(RectTransform* target, float end, float duration);
    static TweenHandle AnchorPosY(RectTransform* target, float end, float duration);

    // Any float: the getter is read once, now, for the start value; the setter gets every new value. The
    // tween belongs to `owner` and ends with it. Building block for alpha, fill and slider tweens.
    static TweenHandle Float(GameObject* owner, const std::function<float()>& getter, std::function<void(float)> setter,
                             float end, float duration);
    // Owned by a component: ends when the component or its object is destroyed; KillAll of its object kills it.
    static TweenHandle Float(Component* owner, const std::function<float()>& getter, std::function<void(float)> setter,
                             float end, float duration);

    // Shakes the local scale around its current value and ends on it. `vibrato` shakes per second; each
    // shake turns its direction away from the reverse of the previous one by up to `randomness` degrees
    // (0..180); with `fadeOut` the shakes shrink to nothing by the end. Random draws come from
    // engine::Random, so a seed gives the same shake.
    static TweenHandle ShakeScale(Transform* target, float duration, glm::vec3 strength, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true) {
        return ShakeScale(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
    }

    // Kills every tween on `target` (as target or owner); complete as in TweenHandle::Kill. Returns how many.
    static int KillAll(GameObject* target, bool complete = false);
};

}  // namespace engine
