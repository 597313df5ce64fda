#pragma once
// BuyTrigger: one tier's buy button on the buy panel. Its tier is its sibling index (the first child of
// its parent is tier 1). A click buys the tier if the money is enough: it pays, records the piece in the
// save, puts the piece on the character, grows the tier's price and shows the new one, and a "+N a tap"
// pops up over the runner. Without the money nothing is bought; a tier the money does not reach shows its
// price dimmed, and a tap on it shakes the button and plays the refusal sound.
#include <string>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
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
    // A shake cut short by the panel closing leaves the button at its place.
    void OnDisable() override;

    void RefreshTriggerInfo(const std::string& icon, int add, int cost, FoodTag tag);
    void BuyFood();

    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakeWidth = 18.0f;  // canvas units each way at the start of the shake
    static constexpr int kShakeTurns = 4;
    static constexpr glm::vec4 kDimPlateColor{0.64f, 0.68f, 0.72f, 1.0f};
    static constexpr glm::vec4 kDimOutlineColor{0.36f, 0.4f, 0.45f, 1.0f};

    // Shows the price plain or dimmed, as the stored money reaches the tier's current price or not.
    void RefreshAffordable();
    bool affordable() const { return affordable_; }

private:
    void Refuse();
    int CurrentPrice() const;

    bool affordable_ = true;
    bool looksCaptured_ = false;
    glm::vec4 plateColor_{1.0f};    // the price plate's colour as the template has it
    glm::vec4 outlineColor_{1.0f};  // the price's outline colour as the template has it
    float restX_ = 0.0f;            // the button's place while it is not shaking
    engine::TweenHandle shake_;
};
