/*
 * Drives one runner through waking, running and leaving. Awake fills its food groups once; each
 * enabling picks an outfit, draws a power and shows the label. StartRun turns that power into a
 * speed, FixedUpdate moves the runner, and distance or the end of the run makes it leave. Start
 * runners are then only hidden and wait for OnStartRun when next enabled, while the others go to a
 * pool and are started by the spawner. Objects are reused, so state left from one run must be
 * reset on leaving or enabling.
 */
#include "game/race/NPCCC.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/TrailRenderer.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/feeding/SpeedShow.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(NPCCC)

void NPCCC::Describe(engine::Fields& f) {
    f.Field("showTar", &NPCCC::showTar);
    f.Field("foodGroups", &NPCCC::foodGroups);
    f.Field("eff", &NPCCC::eff);
    f.Field("clothes", &NPCCC::clothes);
    f.Field("isStartNpc", &NPCCC::isStartNpc);
}

void NPCCC::Awake() {
    anima = GetComponent<engine::Animator>();
    gameInfo = GameInfo::Instance();
    gameEvent = GameEvent::Instance();
    player = PlayerControl::Instance();
    if (!anima) engine::Log::Error("NPCCC: the runner has no Animator", this);
    if (!gameInfo || !gameEvent || !player)
        engine::Log::Error("NPCCC: the scene lacks GameInfo, GameEvent or PlayerControl", this);
    // Recorded once in local space, before any running, so later runs can't shift the place to
    // return to.
    startPos_ = transform()->localPosition();
    CreatFood();
}

void NPCCC::OnEnable() {
    if (GameEvent* events = gameEvent.Get()) events->OnRunComplete.AddListener(this, &NPCCC::StopRun);
    // All outfits go off first, because the one chosen at the last enabling may still be on.
    for (const auto& outfit : clothes)
        if (engine::GameObject* o = outfit.Get()) o->SetActive(false);
    if (!clothes.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(clothes.size()));
        if (engine::GameObject* o = clothes[static_cast<size_t>(pick)].Get()) o->SetActive(true);
    }
    StartRefreshInfo();
}

// Mirrors the listeners added on enabling, so a reused runner doesn't pile them up and a hidden
// one doesn't react to the run events.
void NPCCC::OnDisable() {
    GameEvent* events = gameEvent.Get();
    if (!events) return;
    if (isStartNpc) events->OnStartRun.RemoveListener(this, &NPCCC::StartRun);
    events->OnRunComplete.RemoveListener(this, &NPCCC::StopRun);
}

void NPCCC::CreatFood() {
    GameInfo* info = gameInfo.Get();
    engine::GameObject* groups = foodGroups.Get();
    if (!info || !groups) {
        engine::Log::Error("NPCCC: no food groups (foodGroups) or no GameInfo; the runner carries nothing", this);
        return;
    }
    // Checked before GetChild is called with indices up to kGroupCount - 1.
    if (groups->childCount() < kGroupCount) {
        engine::Log::Error("NPCCC: foodGroups needs three groups, it has " + std::to_string(groups->childCount()), this);
        return;
    }
    const std::vector<engine::Prefab>& foods = info->AllFoods();
    if (foods.empty()) {
        engine::Log::Error("NPCCC: GameInfo has no food templates (AllFoods); the runner carries nothing", this);
        return;
    }
    const int n = engine::Random::Range(kMinFoods, kMaxFoodsExclusive);
    for (int i = 0; i < n; ++i) {
        const int pick = engine::Random::Range(0, static_cast<int>(foods.size()));
        // Foods are dealt to the groups in turn: with three groups, seven foods end up as 3, 2 and
        // 2.
        engine::Instantiate(foods[static_cast<size_t>(pick)], groups->GetChild(i % kGroupCount)->transform());
    }
    for (int g = 0; g < kGroupCount; ++g) {
        engine::GameObject* group = groups->GetChild(g);
        // Spaces the foods in a row behind the group's origin, the first at distance 0. Children
        // already in the group from the template are counted and moved as well.
        for (int k = 0; k < group->childCount(); ++k)
            group->GetChild(k)->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, -kFoodSpacing * static_cast<float>(k)));
    }
}

void NPCCC::StartRefreshInfo() {
    GameInfo* info = gameInfo.Get();
    // The label is made once and then reused; Leave only hides it.
    if (SpeedShow* label = curSpeedShow.Get()) {
        label->gameObject()->SetActive(true);
    } else if (info && info->speedShow && showTar) {
        // Made without a parent, so it does not vanish with the runner and Leave must hide it. The
        // template's own rotation is passed on to keep the label's tilt.
        engine::GameObject* copy = engine::Instantiate(info->speedShow, showTar->transform()->position(),
                                                       info->speedShow.root()->transform()->localRotation());
        curSpeedShow = copy ? copy->GetComponent<SpeedShow>() : nullptr;
        if (SpeedShow* made = curSpeedShow.Get())
            made->Follow(showTar.Get());
        else
            engine::Log::Error("NPCCC: the power label template has no SpeedShow", this);
    } else {
        engine::Log::Error("NPCCC: no power label: it needs GameInfo.speedShow and showTar", this);
    }

    // Must come before RefreshSpeedNum below, which would otherwise show the power of the runner's
    // last use.
    DrawPower();
    if (isStartNpc) {
        if (GameEvent* events = gameEvent.Get()) events->OnStartRun.AddListener(this, &NPCCC::StartRun);
        if (engine::GameObject* effect = eff.Get()) effect->SetActive(true);
    }
    if (SpeedShow* label = curSpeedShow.Get()) label->RefreshSpeedNum(curPower);
}

// Start runners are drawn around the stored power and race runners are set from the character's
// current one. A missing character counts as power 0.
void NPCCC::DrawPower() {
    const int stored = GameData::PlayerRunPowerDate();
    // A stored 0 is replaced by kFirstRacePower, since any factor times 0 would give every start
    // runner power 0.
    const float base = stored == 0 ? static_cast<float>(kFirstRacePower) : static_cast<float>(stored);
    const PlayerControl* p = player.Get();
    const int playerPower = p ? p->CurPower() : 0;
    if (isStartNpc) {
        // A base of 100 gives a power from 50 to 150.
        curPower = engine::RoundHalfEvenSaturated(static_cast<double>(base * engine::Random::Range(0.5f, 1.5f)));
    } else if (!slow_) {
        // Multiplied in 64 bits and clamped afterwards: a power of 2000000000 would leave the int
        // range at a factor of 2.
        const int64_t fast = static_cast<int64_t>(playerPower) * kFastPowerFactor;
        curPower = playerPower < kFastPowerThreshold
                       ? kFastBasePower
                       : static_cast<int>(std::clamp<int64_t>(fast, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
    } else {
        // Halves round to the even neighbour: 5 gives 2.5 and becomes 2, while 7 gives 3.5 and
        // becomes 4.
        curPower = engine::RoundHalfEvenSaturated(static_cast<double>(static_cast<float>(playerPower) * 0.5f));
    }
}

// Relies on curPower, so DrawPower must have run first. The speeds are worked out once here and
// stay fixed for the whole run.
void NPCCC::StartRun() {
    startRun = true;
    engine::Animator* animator = anima.Get();
    if (animator) animator->SetBool("Run", true);
    const GameInfo* info = gameInfo.Get();
    const GameInfo::RunSpeeds speeds = info ? info->RunSpeedsFor(curPower) : GameInfo::RunSpeeds{};
    // The lower limit keeps the runner moving even without GameInfo, when the speeds are just the
    // defaults of RunSpeeds.
    runSpeed = std::max(GameInfo::kMinRunSpeed, speeds.speed);
    runAnimaSpeed = std::max(GameInfo::kMinRunSpeed, speeds.animaSpeed);
    if (animator) animator->SetFloat("Blend", speeds.blend);
    // InPool cut the trails of a reused runner to 0. They get their length back only after the
    // delay, when the jump to the new place is over.
    if (!isStartNpc) Invoke(&NPCCC::ShowLine, kShowLineDelay);
}

void NPCCC::FixedUpdate() {
    engine::Transform* t = transform();
    if (startRun) {
        if (engine::Animator* animator = anima.Get()) animator->speed = runAnimaSpeed;
        t->SetPosition(t->position() + t->forward() * runSpeed * engine::Time::deltaTime());
    }
    const PlayerControl* p = player.Get();
    // Measured in any direction, so it catches a fast runner far ahead as well as a slow one left
    // behind. It also applies to a runner that has not started yet.
    if (p && glm::distance(t->position(), p->transform()->position()) > kLeaveDistance) {
        Leave();
        // Cleared so that a reused runner stands still after enabling until StartRun is called.
        startRun = false;
    }
}

void NPCCC::StopRun() {
    startRun = false;
    // Set before Leave, which switches the object off.
    if (engine::Animator* animator = anima.Get()) animator->SetBool("Run", false);
    Leave();
}

// The shared exit for distance and run end. The animator goes back to normal speed here because
// FixedUpdate set it to the run's own rate.
void NPCCC::Leave() {
    if (SpeedShow* label = curSpeedShow.Get()) label->gameObject()->SetActive(false);
    if (engine::Animator* animator = anima.Get()) animator->speed = 1.0f;
    // A start runner keeps its parent, which ReturnToStartPlace needs because the saved place is
    // local to it.
    if (isStartNpc)
        gameObject()->SetActive(false);
    else
        InPool();
}

// Without a pool the runner stays hidden under its present parent, and the spawner makes a new one
// from the template next time.
void NPCCC::InPool() {
    GameInfo* info = gameInfo.Get();
    if (engine::GameObject* pool = info ? info->gamingNpcPool.Get() : nullptr)
        gameObject()->SetParent(pool, true);
    else
        engine::Log::Error("NPCCC: no runner pool (GameInfo.gamingNpcPool); the runner is only hidden", this);
    // With a trail time of 0 no points are kept, so the next placement draws no line from the old
    // position.
    HideLine();
    gameObject()->SetActive(false);
}

void NPCCC::HideLine() { SetTrailTime(0.0f); }

void NPCCC::ShowLine() { SetTrailTime(kTrailTime); }

// Walks the groups and the foods in them, and sets the first trail found on each food, inactive
// ones included. Foods without a trail are passed over.
void NPCCC::SetTrailTime(float seconds) {
    engine::GameObject* groups = foodGroups.Get();
    if (!groups) return;
    for (const auto& group : groups->children())
        for (const auto& food : group->children())
            if (auto* trail = food->GetComponentInChildren<engine::TrailRenderer>(true)) trail->time = seconds;
}

// Moves the runner only; it does not enable it or turn it back.
void NPCCC::ReturnToStartPlace() { transform()->SetLocalPosition(startPos_); }
