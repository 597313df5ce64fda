#pragma once
// CompletePanel: the small result panel that closes a run, inside the gaming panel. Each time it is shown
// it reads the distance and the money gained in the run; its back button sends the game back to the start
// and hides the panel. The button listens only while the panel is shown, so it never has two listeners.
// While the panel slides in its button does not answer: a player still tapping from the race would
// otherwise be sent home before seeing the result.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class GameEvent;
class GameInfo;

class CompletePanel : public engine::Component {
    ENGINE_COMPONENT(CompletePanel)
public:
    static void Describe(engine::Fields& f);

    // Scene data.
    engine::Ref<engine::Text> runDistance;
    engine::Ref<engine::Text> getMoney;
    engine::Ref<engine::Button> backBtn;

    // Run-time state.
    engine::Ref<GameInfo> gameInfo;
    engine::Ref<GameEvent> gameEvent;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Fills the distance and money lines, each after sprite 0 of its label.
    void OnOpenCompletePanel();
    // The back button: the return to the start, then the panel hides.
    void BackToStart();

    // Whether the panel is in place: its button answers only then. The gaming panel clears it as the slide
    // starts and sets it when the slide ends; a panel shown without a slide is in place.
    void SetLanded(bool landed);
    bool landed() const { return landed_; }

private:
    bool landed_ = true;
};
