#pragma once
// The engine's input: the InputState the frame samples at step 2 and the static Input facade reads. Every
// Engine makes one (a standard system) and lets go of held input when it pauses.
#include "engine/core/EngineSystem.h"
#include "engine/input/InputState.h"

namespace engine {

class Engine;

class InputSystem final : public EngineSystem, public InputState {
public:
    static constexpr int kRank = 2;  // frame step 2

    explicit InputSystem(const InputBudget& budget);
    ~InputSystem() override;

    // The input of a running engine (where the platform's event pump and scripted input push events).
    static InputSystem& Of(Engine& engine);

    void PendingLoadApplied() override { Reset(); }
    void SampleInput() override { InputState::BeginFrame(); }
    void Paused() override { Reset(); }
};

}  // namespace engine
