/*
 * Opens a window with an OpenGL context through an SDL library that is loaded at run time, turns
 * SDL's events into engine input, and keeps the frame rate. Open does the setup that everything
 * else relies on; while no window exists, the other calls do nothing or return neutral values, so
 * a run without a window can use the same loop. In each frame PumpEvents drains the queue,
 * MeasureDelta stamps the frame's start, and PaceTo later waits relative to that stamp. Positions
 * leave here as drawable pixels with the origin at the bottom left.
 */
#include "engine/platform/sdl2/SdlWindow.h"

#include <strings.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/InputState.h"
#include "engine/input/Key.h"
#include "engine/platform/sdl2/library/SdlLibrary.h"

namespace engine {
namespace {

// SDL's functions: reached only once Open has loaded the library.
const sdl::Api& Sdl() { return *sdl::Load(); }

// The three range cases rely on Key keeping its letters, digits and function keys contiguous and
// in the same order as SDL: SDLK_c is SDLK_a + 2 and so becomes Key::A + 2. Reordering those
// enumerators would silently remap keys. Unlisted keys give Key::None, which PumpEvents drops.
Key TranslateKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // Android's back key is Escape
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

// The comparison ignores case, and the whole name must match, not just a part of it.
bool IsInvisibleDriver(const char* driver) {
    for (const char* name : {"offscreen", "dummy", "evdev"})
        if (strcasecmp(driver, name) == 0) return true;
    return false;
}

// GL_VERSION and GL_RENDERER of the current context, through SDL so no GL header is needed here.
std::string GlDescription() {
    using GetString = const unsigned char* (*)(unsigned int);
    // glGetString describes the context current on this thread, so Open calls this only after
    // GL_MakeCurrent.
    auto getString = reinterpret_cast<GetString>(Sdl().GL_GetProcAddress("glGetString"));
    if (!getString) return "GL version unknown";
    constexpr unsigned kRenderer = 0x1F01, kVersion = 0x1F02;
    const auto* version = reinterpret_cast<const char*>(getString(kVersion));
    const auto* renderer = reinterpret_cast<const char*>(getString(kRenderer));
    return std::string(version ? version : "GL version unknown") + " on " + (renderer ? renderer : "an unknown renderer");
}

}  // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Both counters are in performance-counter ticks: lastCounter is the base for the next delta,
    // frameStart the base for PaceTo's wait.
    Uint64 lastCounter = 0;
    Uint64 frameStart = 0;
    // Touch ids are 64-bit and arbitrary; the engine wants small finger numbers.
    SDL_FingerID fingers[10] = {};
    // An id alone cannot mark a free slot, as zero may be a real finger id; an entry in fingers
    // counts only while its flag here is set.
    bool fingerUsed[10] = {};
    // The window counts as focused until told otherwise: without a window manager (Xvfb) no focus
    // event ever comes.
    bool focused = true;
    bool minimized = false;
    bool background = false;

    // Maps an SDL finger id to a slot from 0 to 9, or -1 if it has none. Known ids are looked up
    // first, so a finger keeps its number for as long as it is down; a new one takes the lowest
    // free slot. With ten fingers down, an eleventh gets -1.
    int FingerSlot(SDL_FingerID id, bool allocate) {
        for (int i = 0; i < 10; ++i)
            if (fingerUsed[i] && fingers[i] == id) return i;
        if (!allocate) return -1;
        for (int i = 0; i < 10; ++i)
            if (!fingerUsed[i]) {
                fingerUsed[i] = true;
                fingers[i] = id;
                return i;
            }
        return -1;
    }

    // Window coordinates (origin top-left) to drawable pixels (origin bottom-left).
    glm::vec2 ToPixels(float wx, float wy) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        Sdl().GetWindowSize(window, &ww, &wh);
        Sdl().GL_GetDrawableSize(window, &dw, &dh);
        // The two sizes differ on high-DPI screens. With an 800x600 window and a 1600x1200
        // drawable, the point (100, 50) scales by 2 and y is flipped: (200, 1200 - 100) = (200,
        // 1100).
        const float sx = static_cast<float>(dw) / static_cast<float>(ww);
        const float sy = static_cast<float>(dh) / static_cast<float>(wh);
        return {wx * sx, static_cast<float>(dh) - wy * sy};
    }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for, and the video system last. The checks
    // also keep Sdl() from being reached when nothing was ever opened.
    if (impl_->context) Sdl().GL_DeleteContext(impl_->context);
    if (impl_->window) Sdl().DestroyWindow(impl_->window);
    if (impl_->window || impl_->context) Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::isOpen() const { return impl_->window != nullptr; }

bool SdlWindow::Open(const WindowConfig& config) {
    if (std::string why; !sdl::Load(&why)) {
        Log::Error("Cannot open a window: " + why + "; run with --headless, or install SDL2");
        return false;
    }
    // Touches must not also arrive as mouse clicks, or every tap would count twice.
    Sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse direction as well: a mouse click must not arrive a second time as a touch.
    Sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // From here on the video system is held: each later failure must release it with
    // QuitSubSystem, and after success the destructor does.
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("No display found: the video system did not start (") + Sdl().GetError() +
                   "); run with --headless, or from a desktop session");
        return false;
    }
    // With no display SDL falls back to drivers that draw nowhere a player can see; a window there
    // would run unseen until killed. Asking for one by name (SDL_VIDEODRIVER) is the caller's choice.
    const char* driver = Sdl().GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not asked for.
    if (driver && (!asked || !*asked) && IsInvisibleDriver(driver)) {
        Log::Error(std::string("No display found: DISPLAY and WAYLAND_DISPLAY are ") +
                   (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ? "set but unusable" : "unset") +
                   " and no screen answered (SDL fell back to its '" + driver +
                   "' driver); run with --headless, or from a desktop session");
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (config.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // OpenGL ES 3.0 first (phones, Mesa's EGL); a 3.3 core context where ES is not offered.
    const struct {
        int profile, major, minor;
    } attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0}, {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}};
    // Tries ES, then core, at one sample count. It ends with both window and context set, or with
    // both null, since a window whose context failed is destroyed before the next attempt.
    auto tryOpen = [&](int samples) {
        for (const auto& a : attempts) {
            // SDL reads these attributes when it creates the window and context, so they are set
            // again before every attempt, and each attempt needs a new window.
            Sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            Sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
            Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
            Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
            Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
            Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            impl_->window = Sdl().CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             config.width, config.height, flags);
            if (!impl_->window) continue;
            impl_->context = Sdl().GL_CreateContext(impl_->window);
            if (impl_->context) return;
            Sdl().DestroyWindow(impl_->window);
            impl_->window = nullptr;
        }
    };
    // With 4 samples asked for, the order is ES 3.0 and core 3.3 with 4 samples, then the same two
    // with none.
    tryOpen(config.samples);
    // Without multisampling where it cannot be had: a missing anti-aliasing is no reason to fail.
    if (!impl_->context && config.samples > 0) tryOpen(0);
    if (!impl_->window || !impl_->context) {
        Log::Error(std::string("Cannot open a window with an OpenGL context: ") + Sdl().GetError());
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    Sdl().GL_MakeCurrent(impl_->window, impl_->context);
    Log::Info(std::string("Window: video driver '") + (driver ? driver : "?") + "', " + GlDescription());
    // Vsync where offered; the frame pacing below holds the rate where it is not.
    Sdl().GL_SetSwapInterval(1);
    // Starting the clock here keeps the time spent opening the window out of the first delta.
    impl_->lastCounter = Sdl().GetPerformanceCounter();
    impl_->frameStart = impl_->lastCounter;
    return true;
}

bool SdlWindow::PumpEvents(InputState& input) {
    // True means keep running, so a missing window does not end the main loop.
    if (!isOpen()) return true;
    SDL_Event e;
    bool open = true;
    while (Sdl().PollEvent(&e)) {
        switch (e.type) {
            // The loop goes on after a quit request, so events queued behind it are still handled.
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // A second guard beside the hint in Open: mouse events that SDL made from touches
                // are skipped.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Left is 0, right is 1 and any other button is 2.
                const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                const glm::vec2 p = impl_->ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                input.PushMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, p.x, p.y);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                const glm::vec2 p = impl_->ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                input.PushMouseMove(p.x, p.y);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a finger going down may claim a slot. Moves and lifts of a finger that
                // never got one return -1 and are dropped.
                const int slot = impl_->FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                const glm::ivec2 size = drawableSize();
                // SDL gives touches as fractions of the window, not in window coordinates, so
                // ToPixels does not fit. At a height of 1000, a touch at y 0.25 from the top
                // becomes 750 from the bottom.
                const float x = e.tfinger.x * static_cast<float>(size.x);
                const float y = (1.0f - e.tfinger.y) * static_cast<float>(size.y);
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                input.PushTouch(slot, phase, x, y);
                // Freed only after the Ended touch is pushed; the next finger down may then take
                // the same number.
                if (e.type == SDL_FINGERUP) impl_->fingerUsed[slot] = false;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat sends further key-downs for a held key; only the real press and
                // release go on.
                if (e.key.repeat) break;
                const Key k = TranslateKey(e.key.keysym.sym);
                if (k != Key::None) input.PushKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        impl_->focused = false;
                        // Once focus is gone, the release of a held key or button may never arrive
                        // here, so it must not stay held.
                        input.Reset();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: impl_->focused = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: impl_->minimized = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: impl_->minimized = false; break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                impl_->background = true;
                input.Reset();
                break;
            case SDL_APP_DIDENTERFOREGROUND: impl_->background = false; break;
            default: break;
        }
    }
    return open;
}

bool SdlWindow::isActive() const { return impl_->focused && !impl_->minimized && !impl_->background; }

void SdlWindow::WaitForEvent(int ms) {
    // With a null event SDL leaves what it finds in the queue, so the next PumpEvents still
    // receives it. The wait ends at the first event or after ms milliseconds.
    if (isOpen()) Sdl().WaitEventTimeout(nullptr, ms);
}

void SdlWindow::SwapBuffers() {
    if (isOpen()) Sdl().GL_SwapWindow(impl_->window);
}

// Gives (0, 0) without a window, so callers that divide by the size must check it first.
glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    if (impl_->window) Sdl().GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

// Returns the seconds since the previous call, at most a third of a second and never zero or less.
// Without a window it gives a fixed step: 1/fps, or 1/60 when fps is not positive. Call it once at
// the start of a frame, as it also resets the start that PaceTo counts from.
float SdlWindow::MeasureDelta(int fps) {
    if (!isOpen()) return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
    const Uint64 now = Sdl().GetPerformanceCounter();
    const double freq = static_cast<double>(Sdl().GetPerformanceFrequency());
    double dt = static_cast<double>(now - impl_->lastCounter) / freq;
    impl_->lastCounter = now;
    impl_->frameStart = now;
    if (dt <= 0.0) dt = fps > 0 ? 1.0 / fps : 1.0 / 60.0;
    // A long stall (a dragged window, a breakpoint) must not become one huge step.
    if (dt > 1.0 / 3.0) dt = 1.0 / 3.0;
    return static_cast<float>(dt);
}

// Sleeps out the rest of a frame of 1/fps seconds, counted from the last MeasureDelta; zero or a
// negative fps means no limit.
void SdlWindow::PaceTo(int fps) {
    if (fps <= 0 || !isOpen()) return;
    const double freq = static_cast<double>(Sdl().GetPerformanceFrequency());
    const double target = 1.0 / fps;
    for (;;) {
        const double spent = static_cast<double>(Sdl().GetPerformanceCounter() - impl_->frameStart) / freq;
        const double left = target - spent;
        if (left <= 0.0) return;
        // Sleeping stops a millisecond short because a delay can overrun. At 60 fps with 5 ms
        // spent, 11.67 ms are left: it sleeps 10 ms, finds about 1.67 ms left and returns. If a
        // sleep leaves more than 2 ms, the loop sleeps again.
        if (left > 0.002)
            Sdl().Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        else
            return;  // close enough: spinning would only burn a core
    }
}

}  // namespace engine
