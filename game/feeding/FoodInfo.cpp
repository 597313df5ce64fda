/*
 * Turns standing still in a trigger volume into one request for the buy panel. OnTriggerStay runs
 * checkTimer down, sets isOpen and calls OpenBuyPanel, which raises the event with curTag and then
 * stops the player; OnTriggerExit clears isOpen for the next visit.
 */
#include "game/feeding/FoodInfo.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Time.h"
#include "game/feeding/PlayerBody.h"
#include "game/feeding/PlayerControl.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(FoodInfo)

void FoodInfo::Describe(engine::Fields& f) { f.Field("curTag", &FoodInfo::curTag); }

void FoodInfo::Start() {
    gameEvent = GameEvent::Instance();
    player = PlayerControl::Instance();
    if (!gameEvent) engine::Log::Error("FoodInfo: the scene has no GameEvent; the shop cannot open", this);
    if (!player) engine::Log::Error("FoodInfo: the scene has no PlayerControl; the shop cannot open", this);
}

void FoodInfo::OnTriggerStay(engine::Collider* other) {
    if (!IsPlayerBody(other)) return;
    PlayerControl* p = player.Get();
    if (!p) return;
    if (p->IsMove()) {
        // Walking refills the whole wait, so separate short stops do not add up.
        checkTimer = kStandStill;
        return;
    }
    checkTimer -= engine::Time::deltaTime();
    if (checkTimer <= 0.0f && !isOpen) {
        // Set before the call, so that later stay callbacks of the same visit do not ask again.
        isOpen = true;
        OpenBuyPanel();
    }
}

void FoodInfo::OnTriggerExit(engine::Collider* other) {
    if (IsPlayerBody(other)) isOpen = false;
}

void FoodInfo::OpenBuyPanel() {
    if (GameEvent* events = gameEvent.Get()) events->OnOpenBuyPanel.Invoke(curTag);
    if (PlayerControl* p = player.Get()) p->SetCanMove(false);
}
