#pragma once
// UIManager: the game's static entry to its view controller. The boot object calls Init once per scene
// with the scene's UI root; screens then reach the controller through UIManager::Instance().
#include <functional>
#include <memory>

#include "view/VL_Controller.h"

namespace engine {
class Transform;
}

class UIManager {
public:
    // Makes a new UIConfig (its OnComplete := rOnInitComplete) and a controller on the root, and keeps it.
    // OnComplete runs inside, before the new controller is kept. A later Init replaces the kept controller
    // (the old one is neither disposed nor cleared: it stays alive for the views it made).
    static void Init(engine::Transform* rUIRoot, std::function<void()> rOnInitComplete = {});
    // The controller of the last Init; before any Init, an information log and nullptr.
    static VL_Controller* Instance();
    // Forgets the controller, as before the first Init (program exit, tests).
    static void Shutdown();

private:
    struct State;
    static State& GetState();
};
