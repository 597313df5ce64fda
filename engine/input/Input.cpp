#include "engine/input/Input.h"

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {
// Must outlive its use here: call SetCurrent(nullptr) before destroying the state it points to.
InputState* g_current = nullptr;

// Whatever links the input facade gives every Engine its input system, made with the engine's budget.
std::unique_ptr<EngineSystem> MakeInputSystem() {
    return std::make_unique<InputSystem>(Engine::Get().budget().input);
}
[[maybe_unused]] const bool kInputRegistered = Engine::AddStandardSystem(InputSystem::kRank, MakeInputSystem);
}  // namespace

InputSystem& InputSystem::Of(Engine& engine) {
    InputSystem* input = engine.FindSystem<InputSystem>();
    ENGINE_ASSERT(input != nullptr, "the engine has no input system");
    return *input;
}

InputState& Input::Default() {
    static InputState state;
    return state;
}

InputState& Input::Current() { return g_current ? *g_current : Default(); }

void Input::SetCurrent(InputState* state) { g_current = state; }

}  // namespace engine
