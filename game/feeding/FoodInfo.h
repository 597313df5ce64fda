#pragma once
// FoodInfo: a food shop zone (a trigger volume). When the player has stood still inside it for 0.3 s it
// asks for the buy panel of its food, once per visit, and stops the character's movement. Walking inside
// resets the wait; only leaving the zone arms it again.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "game/state/FoodTag.h"

namespace engine {
class Collider;
}

class GameEvent;
class PlayerControl;

class FoodInfo : public engine::Component {
    ENGINE_COMPONENT(FoodInfo)
public:
    static constexpr float kStandStill = 0.3f;  // seconds

    static void Describe(engine::Fields& f);

    FoodTag curTag = FoodTag::Orange;  // the food this shop sells

    engine::Ref<GameEvent> gameEvent;
    engine::Ref<PlayerControl> player;
    float checkTimer = kStandStill;  // standing still left before the panel opens
    bool isOpen = false;             // the panel was asked for during this visit

    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void OpenBuyPanel();
};
