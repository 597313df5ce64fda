/*
 * Makes an OpenGL or GL ES context with no window and gives it a framebuffer of its own to draw
 * into. Create takes the process-wide display, picks a config, makes the context current and
 * builds the framebuffer; Resize and SetSamples keep the context and rebuild just the framebuffer.
 * The display's start may be sent ahead to a background thread, whose result the first Create
 * collects. GL calls act on the calling thread's current context, so MakeCurrent comes first when
 * a thread switches between contexts.
 */
#include "engine/render/headless/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

// The surfaceless display is shared by every context in the process and initialised once. It is never
// terminated: eglTerminate would pull it from under other users (an SDL window's EGL, say) and unloads
// the driver, which also costs the next context a full driver start.
struct SharedDisplay {
    // Set on success alone, so after a failure the next AcquireDisplay tries again.
    EGLDisplay display = EGL_NO_DISPLAY;
    // The initialisation started in the background, while it has not been waited for.
    std::future<std::pair<EGLDisplay, std::string>> starting;
};

// The function-local static is built once even under concurrent first calls, but its fields have
// no lock: callers must not use them from two threads at once.
SharedDisplay& Shared() {
    static SharedDisplay shared;
    return shared;
}

// eglGetError reports the calling thread's latest EGL call and resets the error, so this must run
// right after the failing call and on the same thread. That is why InitialiseDisplay hands back
// finished text.
std::string EglError(const char* step) {
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%s failed (EGL error 0x%04x)", step, static_cast<unsigned>(eglGetError()));
    return buf;
}

// The display, or no display and what failed. Logs nothing, so that it may run on any thread.
std::pair<EGLDisplay, std::string> InitialiseDisplay() {
#ifdef __EMSCRIPTEN__
    // A page draws into its canvas only; offscreen pictures are a desktop matter.
    return {EGL_NO_DISPLAY, "no offscreen EGL display in the browser"};
#else
    // Asked without a display, EGL lists its client extensions, or returns null if it has no such
    // list.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
        return {EGL_NO_DISPLAY, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); install Mesa's EGL"};
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return {EGL_NO_DISPLAY, EglError("eglGetPlatformDisplay(surfaceless)")};
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return {EGL_NO_DISPLAY, EglError("eglInitialize")};
    return {display, ""};
#endif
}

EGLDisplay AcquireDisplay() {
    SharedDisplay& s = Shared();
    if (s.display != EGL_NO_DISPLAY) return s.display;
    // get() blocks until the background start ends and leaves the future invalid, so its result is
    // taken once. With no start pending, the initialisation runs right here on the caller's
    // thread.
    const auto [display, failure] = s.starting.valid() ? s.starting.get() : InitialiseDisplay();
    if (display == EGL_NO_DISPLAY) {
        Log::Error("HeadlessGL: " + failure);
        return EGL_NO_DISPLAY;
    }
    s.display = display;
    return display;
}

}  // namespace

HeadlessGL::~HeadlessGL() { Destroy(); }

void HeadlessGL::StartDisplayInBackground() {
#ifndef __EMSCRIPTEN__
    SharedDisplay& s = Shared();
    if (s.display != EGL_NO_DISPLAY || s.starting.valid()) return;
    // launch::async forces a real thread; a deferred task would do nothing until someone waited
    // for it.
    s.starting = std::async(std::launch::async, InitialiseDisplay);
#endif
}

// Waits without taking the result: AcquireDisplay still collects it and logs any failure. Returns
// at once when no start is pending.
void HeadlessGL::WaitForBackgroundStart() {
    SharedDisplay& s = Shared();
    if (s.starting.valid()) s.starting.wait();
}

// The previous context goes first, so even a call refused for its arguments leaves the object
// empty. On success the context is current and its framebuffer bound.
bool HeadlessGL::Create(int width, int height, const Options& options) {
    Destroy();
    // 16384 passes and 16385 does not. A driver with a lower limit refuses the storage, which then
    // shows as an incomplete framebuffer.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("HeadlessGL: cannot make a framebuffer of " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    if (options.samples != 0 && options.samples != 2 && options.samples != 4) {
        Log::Error("HeadlessGL: samples must be 0, 2 or 4, not " + std::to_string(options.samples));
        return false;
    }
    EGLDisplay display = AcquireDisplay();
    if (display == EGL_NO_DISPLAY) return false;
    display_ = display;

    const bool es = options.api == Api::GLES3;
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so it is set before that call.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        Log::Error("HeadlessGL: " + EglError(es ? "eglBindAPI(GL ES)" : "eglBindAPI(GL)"));
        Destroy();
        return false;
    }
    // Without EGL_SURFACE_TYPE the surfaceless platform matches no config at all.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0,
                                    EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, hence the test of count as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1 || !config) {
        Log::Error("HeadlessGL: no EGL config for an offscreen " + std::string(es ? "GL ES 3" : "GL 3.3") +
                   " context (" + std::to_string(count) + " found)");
        Destroy();
        return false;
    }
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    const EGLint glAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttribs : glAttribs);
    if (context == EGL_NO_CONTEXT) {
        Log::Error("HeadlessGL: " + EglError("eglCreateContext"));
        Destroy();
        return false;
    }
    // Stored before the next step can fail, so that Destroy finds the context and frees it.
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        Log::Error("HeadlessGL: " + EglError("eglMakeCurrent"));
        Destroy();
        return false;
    }
    // CreateFramebuffer reads these three members, so they are set before it runs.
    options_ = options;
    width_ = width;
    height_ = height;
    if (!glGetString(GL_VERSION)) {
        Log::Error("HeadlessGL: the context answers no GL_VERSION");
        Destroy();
        return false;
    }
    if (!CreateFramebuffer()) {
        Destroy();
        return false;
    }
    return true;
}

// Needs the context current and the old framebuffer already deleted, since the stored names are
// overwritten. Leaves the new framebuffer bound for both drawing and reading.
bool HeadlessGL::CreateFramebuffer() {
    GLuint fbo = 0, rb[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    if (options_.samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, options_.samples, GL_RGBA8, width_, height_);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    if (options_.samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, options_.samples, GL_DEPTH_COMPONENT24, width_, height_);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    // Kept before the status check, so an incomplete framebuffer can still be deleted later.
    fbo_ = fbo;
    color_ = rb[0];
    depth_ = rb[1];
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "HeadlessGL: framebuffer is incomplete (status 0x%04x)", status);
        Log::Error(buf);
        return false;
    }
    // The viewport does not follow the framebuffer's size: without this, growing from 640x360 to
    // 1280x720 would still draw into a 640x360 corner.
    glViewport(0, 0, width_, height_);
    return true;
}

// Needs the context current. Zeroing the names makes a second call do nothing.
void HeadlessGL::DeleteFramebuffer() {
    if (!fbo_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
    const GLuint rb[2] = {color_, depth_};
    glDeleteRenderbuffers(2, rb);
    fbo_ = color_ = depth_ = 0;
}

// Arguments are checked before anything is deleted, so a refused size keeps the old framebuffer.
// An accepted one, even if unchanged, discards the picture.
bool HeadlessGL::Resize(int width, int height) {
    if (!isReady()) {
        Log::Error("HeadlessGL: Resize before Create");
        return false;
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("HeadlessGL: cannot resize to " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    if (!MakeCurrent()) return false;
    DeleteFramebuffer();
    width_ = width;
    height_ = height;
    return CreateFramebuffer();
}

bool HeadlessGL::MakeCurrent() {
    if (!isReady()) {
        Log::Error("HeadlessGL: MakeCurrent before Create");
        return false;
    }
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        Log::Error("HeadlessGL: " + EglError("eglMakeCurrent"));
        return false;
    }
    // Binds the framebuffer again in case other code left a different one bound in this context.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void HeadlessGL::Destroy() {
    if (context_) {
        // If the context cannot be made current, the GL deletes are skipped; its unshared objects
        // go with the context.
        if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) DeleteFramebuffer();
        // EGL puts off destroying a context while it is current, so it is released first. The
        // calling thread ends up with no current context.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        context_ = nullptr;
    }
    fbo_ = color_ = depth_ = 0;
    display_ = nullptr;
    width_ = height_ = 0;
}

bool HeadlessGL::SetSamples(int samples) {
    if (samples != 0 && samples != 2 && samples != 4) {
        Log::Error("HeadlessGL: samples must be 0, 2 or 4, not " + std::to_string(samples));
        return false;
    }
    if (!isReady()) {
        Log::Error("HeadlessGL: SetSamples before Create");
        return false;
    }
    // An unchanged count keeps the picture, and does not make the context current either.
    if (samples == options_.samples) return true;
    if (!MakeCurrent()) return false;
    DeleteFramebuffer();
    options_.samples = samples;
    return CreateFramebuffer();
}

// The strings come from whichever context is current on this thread, which need not be this
// object's; call MakeCurrent first if there are several.
std::string HeadlessGL::Describe() const {
    if (!isReady()) return "no context";
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

}  // namespace engine
