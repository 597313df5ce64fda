/*
 * Remembers where the pieces of a wall stand and moves them back after a run. Start saves
 * positions and angles in child order; the return event starts a routine that waits, then compares
 * each child with the saved entry of the same index. The children must therefore keep their order
 * from Start until the repair.
 */
#include "game/race/BrokenWall.h"

#include <algorithm>
#include <string>

#include <glm/gtx/norm.hpp>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/WorldText.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(BrokenWall)

namespace {
// Compared with a squared distance, so a piece counts as moved from 0.00001 units on.
constexpr float kMovedSquared = 1e-10f;  // the engine's vector equality
}

void BrokenWall::Describe(engine::Fields&) {}

engine::WorldText* BrokenWall::FindLabel() {
    // Searched on demand, because SetText can run before Start.
    if (!tipsNum) tipsNum = GetComponentInChildren<engine::WorldText>(true);
    return tipsNum.Get();
}

void BrokenWall::SetText(int distance) {
    if (engine::WorldText* label = FindLabel())
        label->SetText(std::to_string(distance));
    else
        engine::Log::Error("BrokenWall: the wall has no label for its distance", this);
}

void BrokenWall::Start() {
    gameEvent = GameEvent::Instance();
    if (GameEvent* events = gameEvent.Get())
        events->OnClickReturn.AddListener(this, &BrokenWall::OnClickRetuen);
    else
        engine::Log::Error("BrokenWall: the scene has no GameEvent; the wall will never be repaired", this);
    // Forgets a label cached by an early SetText, so the search is made again at set-up.
    tipsNum = nullptr;
    FindLabel();

    engine::Transform* t = transform();
    // The last child is not a piece. With no children this is -1 and the loop is skipped.
    const int pieces = t->childCount() - 1;
    startPos.clear();
    startRotation.clear();
    for (int i = 0; i < pieces; ++i) {
        engine::Transform* piece = t->GetChild(i);
        startPos.push_back(piece->position());
        startRotation.push_back(piece->eulerAngles());
    }
}

void BrokenWall::OnClickRetuen() { StartRoutine(ReturnToBack()); }

engine::Routine BrokenWall::ReturnToBack() {
    co_await engine::Seconds{kRepairDelay};

    engine::Transform* t = transform();
    // Bounded by the saved entries too, so children added after Start are never looked up beyond
    // the end of startPos.
    const int pieces = std::min(t->childCount() - 1, static_cast<int>(startPos.size()));
    for (int i = 0; i < pieces; ++i) {
        engine::Transform* piece = t->GetChild(i);
        const size_t k = static_cast<size_t>(i);
        if (glm::distance2(piece->position(), startPos[k]) < kMovedSquared) continue;
        // Armed again as a kinematic trigger, so the next run can knock it over the same way.
        if (auto* box = piece->gameObject()->GetComponent<engine::BoxCollider>()) box->SetIsTrigger(true);
        // Done before the tweens start: a body still simulated would be moved by physics while the
        // tween moves the same transform.
        if (auto* body = piece->gameObject()->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
        engine::Tween::Move(piece, startPos[k], kRepairTime);
        engine::Tween::Rotate(piece, startRotation[k], kRepairTime, engine::RotateMode::Fast);
    }

    engine::WorldText* label = tipsNum.Get();
    if (label && !label->gameObject()->activeSelf()) {
        // Made transparent before it is switched on, so the label doesn't show at full strength
        // before the fade.
        label->SetAlpha(0.0f);
        label->gameObject()->SetActive(true);
        engine::UiTween::Fade(label, 1.0f, kRepairTime).SetEase(engine::Ease::Linear);
    }
}
