#pragma once
// The browser's screen wake lock behind the engine's ScreenAwake service. The browser lets the lock go
// whenever the page is hidden; it is asked for again when the page is shown while still wanted. A
// browser without the API, or one that refuses it, leaves the screen to its own timeout. The page can
// read the state as Module.snackScreenAwake ({wanted, held}). Browser builds only.
#include "engine/device/ScreenAwake.h"

namespace engine {

class WebScreenAwake final : public ScreenAwakeBackend {
public:
    void KeepOn(bool on) override;
};

}  // namespace engine
