#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Get().DeltaTime(); }
float Time::fixedDeltaTime() { return Engine::Get().FixedDeltaTime(); }
double Time::time() { return Engine::Get().TimeNow(); }
uint64_t Time::frameCount() { return Engine::Get().FrameCount(); }

void Application::SetTargetFrameRate(int fps) { Engine::Get().targetFrameRate = fps; }
int Application::targetFrameRate() { return Engine::Get().targetFrameRate; }
void Application::Quit() { Engine::Get().quitRequested = true; }
bool Application::QuitRequested() { return Engine::Get().quitRequested; }

}  // namespace engine
