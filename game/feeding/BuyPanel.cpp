/*
 * Fills the buy buttons for one food and hands movement back when the panel goes away. Awake
 * gathers the buttons and singletons; OpenPanel takes the food's settings and current prices from
 * GameInfo and gives entry k of each list to button k. The SetCanMove(true) in OnDisable undoes
 * the stop that FoodInfo makes when it asks for the panel.
 */
#include "game/feeding/BuyPanel.h"

#include <string>

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "game/feeding/BuyTrigger.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"

ENGINE_DEFINE_TYPE(BuyPanel)

void BuyPanel::Describe(engine::Fields&) {}

void BuyPanel::Awake() {
    CollectTriggers();
    gameInfo = GameInfo::Instance();
    player = PlayerControl::Instance();
}

void BuyPanel::CollectTriggers() {
    triggers.clear();
    for (BuyTrigger* t : gameObject()->GetComponentsInChildren<BuyTrigger>()) triggers.emplace_back(t);
}

void BuyPanel::OnDisable() {
    if (PlayerControl* p = player.Get()) p->SetCanMove(true);
}

void BuyPanel::OpenPanel(FoodTag tag) {
    // Gathers again if no button has been found so far.
    if (triggers.empty()) CollectTriggers();
    GameInfo* info = gameInfo.Get();
    if (!info) {
        engine::Log::Error("BuyPanel: the scene has no GameInfo to fill the panel from", this);
        return;
    }
    const FoodInfoSetting setting = info->GetCurInfo(tag);
    const std::vector<int> costs = info->GetCurTagCost(tag);
    for (size_t k = 0; k < triggers.size(); ++k) {
        BuyTrigger* trigger = triggers[k].Get();
        if (!trigger) continue;
        // A food without a record comes back with empty lists, so its buttons are logged and keep
        // what they showed before.
        if (k >= setting.foodIcon.size() || k >= setting.addPower.size() || k >= costs.size()) {
            engine::Log::Error("BuyPanel: no tier " + std::to_string(k + 1) + " of " + std::string(FoodTagName(tag)) +
                                   " for button \"" + trigger->gameObject()->name() + "\"",
                               this);
            continue;
        }
        trigger->RefreshTriggerInfo(setting.foodIcon[k], setting.addPower[k], costs[k], tag);
    }
}
