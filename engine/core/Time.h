#pragma once
// Frame time as game code reads it. Inside a fixed step deltaTime reads as fixedDeltaTime.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float fixedDeltaTime();
    static double time();         // seconds of frame time since the engine started
    static uint64_t frameCount();  // frames completed before this one
    static float unscaledDeltaTime() { return deltaTime(); }
};

class Application {
public:
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
    static void Quit();
    static bool quitRequested();
};

}  // namespace engine
