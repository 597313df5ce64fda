#pragma once
// A desktop window through SDL2 with an OpenGL ES 3 (or GL 3.3 core) context, feeding mouse, touch and
// keyboard into the engine's input, and pacing frames to a target rate. No SDL types in this header.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

class InputState;

struct WindowConfig {
    std::string title;  // the program names its window
    int width = 540;   // in window coordinates; the drawable may be larger on high-DPI screens
    int height = 960;
    bool resizable = true;
    int samples = 0;  // multisampling of the window's framebuffer: 0, 2 or 4 (0 where it cannot be had)
};

class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and makes its GL context current. False with an error log when it cannot.
    bool Open(const WindowConfig& config);
    bool isOpen() const;

    // Pumps pending events into `input`; returns false once the window was asked to close.
    bool PumpEvents(InputState& input);
    // False while the window has lost its focus, is minimised or the app is in the background.
    bool isActive() const;
    // Sleeps until an event arrives or `ms` milliseconds have passed; the event stays for PumpEvents.
    void WaitForEvent(int ms);
    void SwapBuffers();
    // Size of the drawable in pixels (what the renderer and the canvas work in).
    glm::ivec2 drawableSize() const;
    // Seconds since the previous call, measured; the first call returns one frame at `fps`.
    float MeasureDelta(int fps);
    // Sleeps what is left of this frame's share at `fps` (no pacing when fps <= 0).
    void PaceTo(int fps);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
