/*
 * Releases runners around the character at random intervals while a race is on. The run events
 * switch startCreat, and Update counts creatTime down; at zero it takes a runner from the pool or
 * the template, sets its kind and place, enables it and starts it. Refresh then draws the kind and
 * interval for the next one, so both are known before that runner exists.
 */
#include "game/race/GamingCreatNpc.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/race/NPCCC.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(GamingCreatNpc)

void GamingCreatNpc::Describe(engine::Fields& f) {
    f.Field("minCreatTime", &GamingCreatNpc::minCreatTime).Range(0.05, 60);
    f.Field("maxCreatTime", &GamingCreatNpc::maxCreatTime).Range(0.05, 60);
    f.Field("creatDistance", &GamingCreatNpc::creatDistance).Range(0, 1000);
    f.Field("minPower", &GamingCreatNpc::minPower).Range(0, 1000000000);
}

void GamingCreatNpc::Awake() {
    gameInfo = GameInfo::Instance();
    gameEvent = GameEvent::Instance();
    player = PlayerControl::Instance();
    Refresh();
    if (GameEvent* events = gameEvent.Get()) {
        events->OnStartRun.AddListener(this, &GamingCreatNpc::StartCreat);
        events->OnRunComplete.AddListener(this, &GamingCreatNpc::StopCreat);
    } else {
        engine::Log::Error("GamingCreatNpc: the scene has no GameEvent; no runner will be spawned", this);
    }
    if (!gameInfo || !player) engine::Log::Error("GamingCreatNpc: the scene lacks GameInfo or PlayerControl", this);
}

void GamingCreatNpc::Refresh() {
    // The upper bound is excluded for ints: the draw is 0, 1 or 2, and only 0 means slow.
    slow = engine::Random::Range(0, 3) == 0;
    creatTime = engine::Random::Range(minCreatTime, maxCreatTime);
}

void GamingCreatNpc::Update() {
    if (!startCreat) return;
    PlayerControl* p = player.Get();
    if (!p) return;
    // Tested on every frame of the countdown. Once cleared, the kind stays fast until the next
    // Refresh, even if the power rises again before the spawn.
    if (p->CurPower() < minPower) slow = false;
    creatTime -= engine::Time::deltaTime();
    if (creatTime > 0.0f) return;

    NPCCC* runner = TakeRunner();
    // A new interval is drawn on failure too; otherwise creatTime would stay at or below zero and
    // the error would be logged every frame.
    if (!runner) {
        Refresh();
        return;
    }
    // Comes before SetActive, because a runner woken from the pool draws its power in OnEnable and
    // the kind decides that power.
    runner->SetSlow(slow);
    const glm::vec3 at = p->transform()->position();
    const float d = engine::Random::Range(-kSideSpread, kSideSpread);
    // With the character at z = 100 and creatDistance 20, a slow runner starts at 120 and a fast
    // one at 90.
    runner->transform()->SetPosition(glm::vec3(at.x + d, at.y, at.z + (slow ? creatDistance : -kFastBehind)));
    runner->gameObject()->SetActive(true);  // its enable handling draws the outfit and the power
    if (engine::GameObject* groups = runner->foodGroups.Get()) groups->SetActive(true);
    // Comes after enabling, since StartRun picks the speed from the power drawn there.
    runner->StartRun();
    Refresh();
}

NPCCC* GamingCreatNpc::TakeRunner() {
    GameInfo* info = gameInfo.Get();
    if (!info) return nullptr;
    engine::GameObject* pool = info->gamingNpcPool.Get();
    if (pool && pool->childCount() > 0) {
        engine::GameObject* idle = pool->GetChild(0);
        NPCCC* runner = idle->GetComponent<NPCCC>();
        if (!runner) {
            engine::Log::Error("GamingCreatNpc: \"" + idle->name() + "\" in the runner pool has no NPCCC", this);
            return nullptr;
        }
        // Leaving the pool also makes the next idle runner child 0, so the same one isn't handed
        // out twice.
        idle->SetParent(gameObject(), true);
        // Off while the runner jumps to its new place, so no trail streaks across the track.
        if (engine::GameObject* groups = runner->foodGroups.Get()) groups->SetActive(false);
        return runner;
    }
    if (!info->creatNpc) {
        engine::Log::Error("GamingCreatNpc: no runner template (GameInfo.creatNpc)", this);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(info->creatNpc, transform());
    NPCCC* runner = made ? made->GetComponent<NPCCC>() : nullptr;
    if (!runner) engine::Log::Error("GamingCreatNpc: the runner template \"" + info->creatNpc.path() + "\" has no NPCCC", this);
    return runner;
}
