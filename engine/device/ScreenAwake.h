#pragma once
// ScreenAwake: keeps the device's screen from dimming and locking while the player watches without
// touching (a timer running down, a scene that plays itself). A platform backend does the keeping (the browser's screen wake lock);
// the null backend, the default and wherever there is no such thing, does nothing.
namespace engine {

class ScreenAwakeBackend {
public:
    virtual ~ScreenAwakeBackend() = default;
    // Asked only when the wish changes: true to keep the screen on, false to let it sleep again.
    virtual void KeepOn(bool on) = 0;
};

class ScreenAwake {
public:
    // Keeps the screen on (true) or lets it sleep (false); asking for what already holds changes nothing.
    static void Keep(bool on);
    static bool kept();

    // Installs the platform's backend (not owned); nullptr puts the null one back. A backend installed
    // while the screen is kept is told so at once.
    static void SetBackend(ScreenAwakeBackend* backend);
};

}  // namespace engine
