/*
 * Carries one food's tiers from GameInfo to the panel's buttons, handing the k-th button the k-th
 * icon, power and cost. Money changes pass through here to the buttons, and a button that sells a
 * piece calls back for the power pop. The buttons are held as handles and looked up at each use,
 * so one that is gone is skipped.
 */
#include "game/feeding/BuyPanel.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "game/feeding/BuyTrigger.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/feeding/PowerPop.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(BuyPanel)

void BuyPanel::Describe(engine::Fields& f) { f.Field("powerPop", &BuyPanel::powerPop); }

void BuyPanel::Awake() {
    CollectTriggers();
    gameInfo = GameInfo::Instance();
    player = PlayerControl::Instance();
    // Held by this component's handle: the listener goes with the panel.
    if (GameEvent* events = GameEvent::Instance()) events->OnMoneyChange.AddListener(this, &BuyPanel::RefreshAffordable);
}

void BuyPanel::RefreshAffordable() {
    // The listener added in Awake also hears changes while the panel is closed; they can be
    // dropped because OpenPanel refreshes each button it fills.
    if (!gameObject()->activeInHierarchy()) return;
    for (const auto& t : triggers)
        if (BuyTrigger* trigger = t.Get()) trigger->RefreshAffordable();
}

void BuyPanel::ShowPowerPop(int power) {
    if (PowerPop* pop = powerPop.Get()) pop->Show(power);
}

void BuyPanel::CollectTriggers() {
    triggers.clear();
    for (BuyTrigger* t : gameObject()->GetComponentsInChildren<BuyTrigger>()) triggers.emplace_back(t);
}

void BuyPanel::OnDisable() {
    if (PlayerControl* p = player.Get()) p->SetCanMove(true);
}

void BuyPanel::OpenPanel(FoodTag tag) {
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
        // The three lists may differ in length, so each is checked. With 3 icons, 3 powers and 2
        // costs, k = 2 logs tier 3 and that button keeps its old content.
        if (k >= setting.foodIcon.size() || k >= setting.addPower.size() || k >= costs.size()) {
            engine::Log::Error("BuyPanel: no tier " + std::to_string(k + 1) + " of " + std::string(FoodTagName(tag)) +
                                   " for button \"" + trigger->gameObject()->name() + "\"",
                               this);
            continue;
        }
        trigger->RefreshTriggerInfo(setting.foodIcon[k], setting.addPower[k], costs[k], tag);
    }
}
