#pragma once
// FirstRunHints: the gaming panel's hints for a new player, each shown until the player has done its thing
// once, which the save keeps (GameData::HintsDone), so a returning player sees none. In order: a finger
// that drags (walk), an arrow over the nearest shop pad (shop), an arrow over the start line (race), and
// during the countdowns "Tap fast!" with a pulsing hand, until one countdown had enough taps.
// The shops are the children of the scene's "Shops" object that carry a FoodInfo.
#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "game/state/FoodTag.h"

namespace engine {
class GameObject;
}

class PlayerControl;

class FirstRunHints : public engine::Component {
    ENGINE_COMPONENT(FirstRunHints)
public:
    // The bits of GameData::HintsDone.
    enum Hint : int { Walk = 1, Shop = 2, Start = 4, Tap = 8 };
    static constexpr int kAll = Walk | Shop | Start | Tap;
    static constexpr float kWalkedEnough = 0.5f;   // world units walked before the walk counts as learnt
    static constexpr int kFastTaps = 8;            // taps in one countdown that count as tapping fast
    static constexpr float kArrowAbove = 0.7f;     // world units above a pad or the line

    static void Describe(engine::Fields& f);

    // Scene data: the four hints (each hidden unless shown here).
    engine::Ref<engine::GameObject> walk;
    engine::Ref<engine::GameObject> shop;
    engine::Ref<engine::GameObject> start;
    engine::Ref<engine::GameObject> tap;

    void Awake() override;
    void Update() override;

    bool done(Hint h) const { return (done_ & h) != 0; }
    void OnOpenBuyPanel(FoodTag tag);

private:
    void MarkDone(Hint h);
    void Place(engine::GameObject* hint, engine::GameObject* over);
    engine::GameObject* NearestShop() const;

    int done_ = 0;
    bool counting_ = false;
    int tapsBefore_ = 0;
    float walked_ = 0.0f;
    glm::vec3 lastPos_{0.0f};
    bool havePos_ = false;
    engine::Ref<PlayerControl> player_;
};
