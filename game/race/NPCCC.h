#pragma once
// NPCCC: one computer runner. Start runners wait at the start line under GameInfo.npcs (shown one by one
// by the countdown) and run on OnStartRun; race runners are placed by the spawner (GamingCreatNpc) and
// run at once. Every runner wears one random outfit, carries a random stack of foods over three groups,
// shows its power on a floating label and runs straight ahead at the speed its power gives, by the same
// formulas as the character's. More than 100 units from the character, or at OnRunComplete, it leaves:
// a start runner is hidden, a race runner goes back to GameInfo.gamingNpcPool for reuse.
//
// Scene contract: an Animator ("Run", "Blend") on the runner's own object; foodGroups has three children;
// the race runner template is stored inactive, so the spawner's Slow decides its first power.
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/List.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/feeding/StartPlace.h"

namespace engine {
class Animator;
}

class GameEvent;
class GameInfo;
class PlayerControl;
class SpeedShow;

class NPCCC : public engine::Component, public StartPlace {
    ENGINE_COMPONENT(NPCCC)
public:
    static constexpr int kGroupCount = 3;
    static constexpr int kMinFoods = 5;            // foods per runner, from 5 ...
    static constexpr int kMaxFoodsExclusive = 10;  // ... to 9
    static constexpr float kFoodSpacing = 0.1f;    // units between foods in a group
    static constexpr float kLeaveDistance = 100.0f;
    static constexpr int kFirstRacePower = 1000;   // start runners' base before any race
    static constexpr int kFastPowerThreshold = 500;
    static constexpr int kFastBasePower = 1500;    // fast runners below the threshold
    static constexpr int kFastPowerFactor = 5;
    static constexpr float kShowLineDelay = 0.1f;
    static constexpr float kTrailTime = 0.5f;

    static void Describe(engine::Fields& f);

    // Scene data.
    engine::Ref<engine::GameObject> showTar;     // the power label follows this point
    engine::Ref<engine::GameObject> foodGroups;  // parent of the three food groups
    engine::Ref<engine::GameObject> eff;         // switched on for start runners when shown
    engine::List<engine::Ref<engine::GameObject>> clothes;  // outfits; one is active at a time
    bool isStartNpc = false;

    // Run-time state.
    int curPower = 0;
    engine::Ref<engine::Animator> anima;
    engine::Ref<GameInfo> gameInfo;
    engine::Ref<GameEvent> gameEvent;
    engine::Ref<PlayerControl> player;
    bool startRun = false;
    float runSpeed = 0.0f;
    float runAnimaSpeed = 0.0f;
    engine::Ref<SpeedShow> curSpeedShow;

    // Spawned as a slow runner (written by the spawner before it shows the runner).
    bool Slow() const { return slow_; }
    void SetSlow(bool slow) { slow_ = slow; }
    // The local position at creation; the return to the start puts start runners back there.
    glm::vec3 StartPos() const { return startPos_; }
    void SetStartPos(glm::vec3 pos) { startPos_ = pos; }
    void ReturnToStartPlace() override;

    // Takes the animator and the singletons, notes StartPos and builds the food stack (once per life).
    void Awake() override;
    // Listens for the end of the run, draws an outfit and the power.
    void OnEnable() override;
    // Stops listening.
    void OnDisable() override;
    // Runs, and leaves beyond 100 units from the character.
    void FixedUpdate() override;

    void StartRun();
    // Listener of OnRunComplete: stops and leaves.
    void StopRun();
    void CreatFood();
    void StartRefreshInfo();
    void InPool();
    void HideLine();
    void ShowLine();

private:
    void Leave();
    void SetTrailTime(float seconds);
    void DrawPower();

    bool slow_ = false;
    glm::vec3 startPos_{0.0f};
};
