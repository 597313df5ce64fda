#pragma once
// A GL context with no window and no display server: EGL on Mesa's surfaceless platform, drawing into
// a framebuffer object of a chosen size (colour RGBA8 + 24-bit depth). Used by tests, benchmarks and
// screenshots. Output is deterministic: the same draws give the same bytes.
#include <string>

namespace engine {

class HeadlessGL {
public:
    enum class Api { GLES3, GL33Core };
    struct Options {
        Api api = Api::GLES3;
        int samples = 0;  // 0, 2 or 4 for multisampling (the device resolves it on ReadPixels)
    };

    HeadlessGL() = default;
    ~HeadlessGL();
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    // Starts loading the driver (the shared display's initialisation: tens of milliseconds with a software
    // rasteriser) on a thread of its own, so that a program that is going to draw can boot meanwhile; the
    // first Create waits for it. Does nothing once started, or where there are no threads (the browser).
    static void StartDisplayInBackground();
    // Waits until a start begun in the background has finished; its result stays for the next Create.
    // A program calls this before it returns on any path: a driver still loading on its thread while
    // the process tears its libraries down crashes in them.
    static void WaitForBackgroundStart();
    // Makes the context, leaves it current with the framebuffer bound. False, with an error log that
    // says which step failed, when there is no usable EGL or GL.
    bool Create(int width, int height, const Options& options);
    bool Create(int width, int height) { return Create(width, height, Options{}); }
    // Gives the framebuffer a new size (contents are lost) and binds it.
    bool Resize(int width, int height);
    // Makes the framebuffer anew with another sample count (0, 2 or 4; contents are lost) and binds it.
    bool SetSamples(int samples);
    int samples() const { return options_.samples; }
    // Makes the context current on this thread and binds the framebuffer.
    bool MakeCurrent();
    void Destroy();

    bool isReady() const { return context_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    unsigned int framebuffer() const { return fbo_; }
    // GL_RENDERER and GL_VERSION, for logs.
    std::string Describe() const;

private:
    bool CreateFramebuffer();
    void DeleteFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    Options options_;
    int width_ = 0, height_ = 0;
    unsigned int fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
