#pragma once
// SDL2 reached through a table of the functions the engine calls. On the desktop the library is loaded
// on first need (dlopen), so a run that opens no window and no sound device never loads it, nor the
// sixty-odd libraries it links against (X11, Wayland, PulseAudio, ALSA, their codecs); that is about a
// third of a silent headless start. In the browser SDL is linked statically and the table points at it
// directly. Include only where SDL is used: this header brings in SDL.h.
#include <SDL.h>

#include <string>

namespace engine::sdl {

// Rumble through SDL's haptic devices: the desktop's vibration (the browser has its own).
#ifdef __EMSCRIPTEN__
#define SNACK_SDL_HAPTIC_FUNCTIONS(X)
#else
#define SNACK_SDL_HAPTIC_FUNCTIONS(X) \
    X(NumHaptics) X(HapticOpen) X(HapticClose) X(HapticRumbleSupported) X(HapticRumbleInit) X(HapticRumblePlay)
#endif

#define SNACK_SDL_FUNCTIONS(X)                                                                          \
    X(GetError) X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(GetCurrentVideoDriver)                   \
    X(GetCurrentAudioDriver) X(CreateWindow) X(DestroyWindow) X(GetWindowSize) X(GL_SetAttribute)       \
    X(GL_CreateContext) X(GL_DeleteContext) X(GL_MakeCurrent) X(GL_SetSwapInterval) X(GL_SwapWindow)    \
    X(GL_GetDrawableSize) X(GL_GetProcAddress) X(PollEvent) X(WaitEventTimeout) X(GetPerformanceCounter) \
    X(GetPerformanceFrequency) X(Delay) X(OpenAudioDevice) X(PauseAudioDevice) X(CloseAudioDevice)    \
    SNACK_SDL_HAPTIC_FUNCTIONS(X)

struct Api {
#define SNACK_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    SNACK_SDL_FUNCTIONS(SNACK_SDL_POINTER)
#undef SNACK_SDL_POINTER
};

// The table, the library loaded by the first call (from any thread); nullptr when SDL cannot be loaded,
// with the reason in `why` when given. Once loaded, the library stays for the life of the process.
const Api* Load(std::string* why = nullptr);

}  // namespace engine::sdl
