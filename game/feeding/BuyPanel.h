#pragma once
// BuyPanel: the buy panel inside the gaming panel. OpenPanel fills its tier buttons (BuyTrigger, one per
// tier, the first children of one parent in tier order) for a food; closing it (any deactivation) gives
// the character its movement back. While it is open it keeps every tier's price plain or dimmed as the
// money changes, and a purchase pops its power over the runner.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "game/state/FoodTag.h"

class BuyTrigger;
class PowerPop;
class GameInfo;
class PlayerControl;

class BuyPanel : public engine::Component {
    ENGINE_COMPONENT(BuyPanel)
public:
    static void Describe(engine::Fields& f);

    engine::Ref<PowerPop> powerPop;  // scene data: the "+N a tap" over the runner; none shows nothing
    std::vector<engine::Ref<BuyTrigger>> triggers;  // the active tier buttons below, in hierarchy order
    engine::Ref<GameInfo> gameInfo;
    engine::Ref<PlayerControl> player;

    void Awake() override;
    void OnDisable() override;

    // Shows every tier's icon, power and current price for the food.
    void OpenPanel(FoodTag tag);
    // The money changed: every tier's price shows whether it can be paid.
    void RefreshAffordable();
    // A piece worth `power` a tap was bought.
    void ShowPowerPop(int power);

private:
    void CollectTriggers();
};
