/*
 * Forwards to the single Engine instance: times and frame count are read from it on each call,
 * while the target frame rate and quit request are plain values stored there; Quit itself returns
 * normally.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Get().deltaTime(); }
float Time::fixedDeltaTime() { return Engine::Get().fixedDeltaTime(); }
double Time::time() { return Engine::Get().timeNow(); }
uint64_t Time::frameCount() { return Engine::Get().frameCount(); }

void Application::SetTargetFrameRate(int fps) { Engine::Get().targetFrameRate = fps; }
int Application::targetFrameRate() { return Engine::Get().targetFrameRate; }
void Application::Quit() { Engine::Get().quitRequested = true; }
bool Application::quitRequested() { return Engine::Get().quitRequested; }

}  // namespace engine
