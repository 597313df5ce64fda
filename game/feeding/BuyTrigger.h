#pragma once
// BuyTrigger: one tier's buy button on the buy panel. Its tier is its sibling index (the first child of
// its parent is tier 1). A click buys the tier if the money is enough: it pays, records the piece in the
// save, puts the piece on the character, grows the tier's price and shows the new one. Without the money
// nothing happens at all.
#include <string>

#include "engine/core/Component.h"
#include "engine/base/Ref.h"
#include "game/state/FoodTag.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class GameEvent;
class GameInfo;
class PlayerControl;

class BuyTrigger : public engine::Component {
    ENGINE_COMPONENT(BuyTrigger)
public:
    static void Describe(engine::Fields& f);

    // Scene data.
    engine::Ref<engine::Image> foodIcon;  // the tier's icon
    engine::Ref<engine::Text> addNum;     // the tier's power value
    engine::Ref<engine::Text> buyCost;    // the tier's current price

    // Run-time state.
    FoodTag curTag = FoodTag::Orange;  // the food the panel was last filled for
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<PlayerControl> player;
    engine::Ref<GameInfo> gameInfo;
    engine::Ref<GameEvent> gameEvent;

    // Takes the singletons and binds the first button on or below the trigger to BuyFood.
    void Awake() override;

    void RefreshTriggerInfo(const std::string& icon, int add, int cost, FoodTag tag);
    void BuyFood();
};
