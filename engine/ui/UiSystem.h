#pragma once
// UiSystem: the end-of-frame UI step (frame step 8). Register one with the engine for the game's lifetime:
//     UiSystem ui; engine.AddSystem(&ui);
// At the end of every frame it fits each canvas to the screen and each SafeArea or FillScreen to its part
// of it, then lays out every layout group, parents first, so the frame is drawn with the layout of
// everything the frame changed.
#include "engine/core/EngineSystem.h"

namespace engine {

class UiSystem : public EngineSystem {
public:
    void EndOfFrame() override { RebuildLayout(); }
    // The same step on demand (tools, tests, code that reads positions before the frame ends).
    static void RebuildLayout();
};

}  // namespace engine
