#include "engine/platform/sdl2/library/SdlLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine::sdl {
namespace {

struct Loaded {
    Api api;
    bool ok = false;
    std::string failure;
};

#ifdef __EMSCRIPTEN__
Loaded LoadOnce() {
    Loaded l;
#define SNACK_SDL_DIRECT(name) l.api.name = &::SDL_##name;
    SNACK_SDL_FUNCTIONS(SNACK_SDL_DIRECT)
#undef SNACK_SDL_DIRECT
    l.ok = true;
    return l;
}
#else
// The ABI name every SDL 2 build on Linux carries; a process that links SDL already gets that copy back.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

Loaded LoadOnce() {
    Loaded l;
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        l.failure = std::string("SDL2 could not be loaded (") + (why ? why : kLibrary) + ")";
        return l;
    }
#define SNACK_SDL_RESOLVE(name)                                                              \
    l.api.name = reinterpret_cast<decltype(l.api.name)>(dlsym(library, "SDL_" #name));       \
    if (!l.api.name) {                                                                        \
        l.failure = std::string("SDL2 has no SDL_") + #name + " (" + kLibrary + " is too old)"; \
        return l;                                                                             \
    }
    SNACK_SDL_FUNCTIONS(SNACK_SDL_RESOLVE)
#undef SNACK_SDL_RESOLVE
    l.ok = true;  // never closed: SDL's threads and callbacks may outlive any one user
    return l;
}
#endif

}  // namespace

const Api* Load(std::string* why) {
    static const Loaded loaded = LoadOnce();
    if (!loaded.ok && why) *why = loaded.failure;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace engine::sdl
