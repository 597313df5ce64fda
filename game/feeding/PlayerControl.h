#pragma once
// PlayerControl: the player's character. In the start area it walks by touch drag (a virtual stick anchored
// where the finger went down) and carries the bought food pieces on three holders; during the countdown
// each tap adds power; StartRun turns the power into run speed and the character runs straight ahead
// until the run is over. A return after the run brings it back to the world origin.
//
// Scene contract: the object is tagged "Player" and carries a Rigidbody and a trigger collider; an
// Animator (with "Walk", "Run", "Complete" and "Blend") and the wind ParticleSystem sit on it or below.
// foodFollowTar holds exactly three holders, each with a FollowAnima.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/state/Singleton_Mono.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class GameEvent;
class GameInfo;
class SpeedShow;

class PlayerControl : public Singleton_Mono<PlayerControl> {
    ENGINE_COMPONENT(PlayerControl)
public:
    static constexpr int kHolderCount = 3;
    static constexpr float kWalkSpeed = 0.7f;         // units per second, whatever the drag's length
    static constexpr float kLabelRiseTime = 0.3f;     // seconds the power label counts up after a tap
    static constexpr float kStowDelay = 0.5f;         // countdown start to the food line-up
    static constexpr float kReturnTime = 1.0f;        // seconds of the glide back to the start
    static constexpr float kMinRunSpeed = 0.1f;       // run and animation speed floor (as GameInfo::RunSpeedsFor)
    static constexpr float kWindThreshold = 0.5f;     // animation speed share above which the wind blows

    static void Describe(engine::Fields& f);

    // Scene data.
    engine::Ref<engine::GameObject> showTar;                    // the power label follows this point
    std::vector<engine::Ref<engine::GameObject>> foodFollowTar;  // the three food holders
    engine::Ref<SpeedShow> curSpeedShow;  // made at start-up unless the scene assigns one

    // Run-time state.
    glm::vec3 startPos{0.0f};  // drag start in the movement plane (viewport x, 0, viewport y)
    glm::vec3 curPos{0.0f};    // current drag point in the movement plane
    glm::vec3 offect{0.0f};    // curPos - startPos with y = 0
    int followIndex = 0;       // holder of the next piece: 0, 1, 2, 0, ...
    int clickAddNum = 0;       // power one countdown tap adds
    float runSpeed = 0.0f;     // units per second
    float runAnimaSpeed = 0.0f;
    bool startRun = false;
    glm::vec3 cameraRotation{0.0f};  // the main camera's Euler angles when the return began

    engine::Ref<GameInfo> gameInfo;
    engine::Ref<GameEvent> gameEvent;
    engine::Ref<engine::Rigidbody> rigi;
    engine::Ref<engine::ParticleSystem> windEff;

    bool IsMove() const { return isMove_; }
    bool CanMove() const { return canMove_; }
    void SetCanMove(bool on) { canMove_ = on; }
    bool CanClick() const { return canClick_; }
    void SetCanClick(bool on) { canClick_ = on; }
    // Whether contacts react (and the start line): off while returning.
    bool CanCheck() const { return canCheck_; }
    void SetCanCheck(bool on) { canCheck_ = on; }
    int CurPower() const { return curPower_; }
    void SetCurPower(int power) { curPower_ = power; }
    engine::Animator* Anima() const;

    // Restores the stored power, listens for the end of the run and the return, makes the power label and
    // puts the bought pieces back on the holders.
    void Start() override;
    // Taps while CanClick, drag while CanMove.
    void Update() override;
    // Walking while CanMove, one run step while running.
    void FixedUpdate() override;
    // Walls the character runs into fall over; distance labels it passes go away. Not while returning.
    void OnTriggerEnter(engine::Collider* other) override;

    // Puts a copy of the piece template on the next holder, at the character, worth addPower per tap.
    void CreatFood(const engine::Prefab& food, int addPower);
    // Adds power with the counting label (no game code calls it; kept for tools and tests).
    void PowerRefresh(int add);
    // At the start of the countdown: power per tap = power plus every carried piece's; 0.5 s later the
    // pieces line up behind the character.
    void RefreshClickAddNum();
    // Freezes the body and runs at a speed that follows from the power.
    void StartRun();
    // Body constraints: walking keeps x and z free; running freezes everything.
    void IdleState();
    void RunState();
    // Brings the character back to the start after a run (listener of OnClickReturn).
    void Return();

private:
    void CheckFoodData();
    void ClickCreat();
    void CheckPos();
    void Move();
    void RunStep();
    void SetFoodFollow();
    void StopRun();
    engine::Routine RefreshSpeedShow(int addNum);
    engine::Routine ReturnToStart();
    void MakeSpeedShow();
    void ShowPower(int power);
    glm::vec3 MousePos();

    engine::Ref<engine::Animator> anima_;
    bool isMove_ = false;
    bool canMove_ = true;
    bool canClick_ = false;
    bool canCheck_ = true;
    int curPower_ = 0;
    bool warnedNoCamera_ = false;
    uint64_t fixedSteps_ = 0;  // physics steps seen, so the return can wait for one
    engine::TweenHandle shake_;
};
