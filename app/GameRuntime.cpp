#include "app/GameRuntime.h"

// Contents: the sound and font checks; the drawing and shown-picture state; booting and the frame
// (step, show, input, focus, exit status); headless drawing, reading pixels and screenshots; the window
// and its loop.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <vector>

#include "app/Antialiasing.h"
#include "app/RegisterTypes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Vibration.h"
#include "engine/input/InputState.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/sdl2/SdlVibration.h"
#include "engine/platform/sdl2/SdlWindow.h"
#include "engine/prefs/Preferences.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPreferences.h"
#else
#include "engine/prefs/SqlitePreferences.h"
#endif
#include "engine/input/InputSystem.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gles3/Gles3Device.h"
#include "engine/render/headless/HeadlessGL.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/sdk/SdkSettings.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/ui/UIManager.h"

namespace snack {
namespace {

// The game's sound plays in a window. A run without one (a tool, a test, a picture) is silent and never
// starts the sound system, unless SDL_AUDIODRIVER names a driver for it to play on.
bool WantsSound(bool windowed) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return windowed || (driver && *driver);
}

// What is wrong with a --font-dir folder's two fonts ("lacks DejaVuSans.ttf, and its DejaVuSans-Bold.ttf
// is not a TrueType font"), or empty when both serve (or no folder was given).
std::string FontFolderProblems(const std::string& folder) {
    if (folder.empty()) return {};
    std::string problems;
    for (const engine::FontWeight weight : {engine::FontWeight::Regular, engine::FontWeight::Bold}) {
        const std::string name = engine::Font::DefaultFileName(weight);
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        std::error_code ec;
        std::string problem;
        if (!std::filesystem::exists(file, ec))
            problem = "lacks " + name;
        else if (const std::string why = engine::Font::Problem(file.string()); !why.empty())
            problem = "holds a " + name + " that " + why;
        if (!problem.empty()) problems += (problems.empty() ? "" : ", and ") + problem;
    }
    return problems;
}

// What the game's engine is made with. The window's device, made before the engine, and the headless
// ones take their budget from the same record.
engine::EngineConfig GameEngineConfig(const ProgramOptions& options) { return {.assetsRoot = options.assets}; }

}  // namespace

// Drawing: the scene walker, the headless context and its device (made on the first screenshot and kept),
// and the window's device while the window loop runs.
struct GameRuntime::Drawing {
    engine::SceneRenderer scene;
    engine::HeadlessGL gl;
    std::unique_ptr<engine::RenderDevice> headless;
    engine::RenderDevice* window = nullptr;
    std::vector<uint8_t> pixels;

    ~Drawing() {
        if (headless && gl.MakeCurrent()) headless.reset();  // GL objects go while their context is current
        headless.reset();
        gl.Destroy();
    }
};

// The open window and its device; the device goes first, while the window's context is current. On the
// desktop the window's vibration (SDL's rumble) is the game's while the window is open.
struct GameRuntime::Shown {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::RenderDevice> device;
    int frames = 0;
    bool measuring = false;  // LoopFrame has measured frame time since the window opened
    std::unique_ptr<engine::SdlVibration> vibration;

    ~Shown() {
        if (vibration) engine::Vibration::SetBackend(nullptr);
    }
};

GameRuntime::GameRuntime(const ProgramOptions& options)
    : options_(options), size_(options.width, options.height) {
    // Fonts are found on first use; the folder must be known before anything draws text.
    if (!options.fontDir.empty()) setenv("SNACK_FONT_DIR", options.fontDir.c_str(), 1);
    const std::string fontFolderProblems = FontFolderProblems(options.fontDir);
    dataFolder_ = options.dataDir.empty() ? std::filesystem::path(engine::Preferences::DefaultDataFolder("snacksprint"))
                                          : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    logFile_ = std::make_unique<engine::FileLogSink>((dataFolder_ / "game.log").string());
    SdkSettings::dataFolder = dataFolder_.string();  // analytics events go next to the saved progress
    engine::Log::AddSink(logFile_.get());
    if (!fontFolderProblems.empty())
        engine::Log::Warning("Fonts: --font-dir '" + options.fontDir + "' " + fontFolderProblems +
                             "; the system's fonts are used instead");
#ifdef __EMSCRIPTEN__
    prefs_ = std::make_unique<engine::WebPreferences>("snacksprint.prefs");  // the page's own storage
#else
    prefs_ = std::make_unique<engine::SqlitePreferences>((dataFolder_ / "prefs.db").string());
#endif
    engine::Preferences::SetCurrent(prefs_.get());
    if (options.msaa >= 0) prefs_->SetInt(kMsaaPreference, options.msaa);  // chosen once, kept for later runs
    RegisterAllTypes();
}

GameRuntime::~GameRuntime() {
    CloseWindow();
    drawing_.reset();  // stops watching the scene's transforms while they exist
    if (engine_) engine_->DestroyAllObjects();
    UIManager::Shutdown();  // the view controller goes with the objects it made
    engine_.reset();        // and the engine's systems after them
    engine::Preferences::SetCurrent(nullptr);
    engine::Log::RemoveSink(logFile_.get());
}

bool GameRuntime::Boot() {
    if (engine_) return true;
    std::error_code ec;
    if (!std::filesystem::is_directory(options_.assets, ec)) {
        engine::Log::Error("No assets folder at '" + options_.assets + "'" +
                           (std::filesystem::exists(options_.assets, ec) ? " (it is not a folder)" : "") +
                           "; name the game's assets folder with --assets DIR");
        return false;
    }
    GameData::WarnAboutUnusableValues();
    audio_ = std::make_unique<engine::AudioMixer>();
    if (WantsSound(shown_ != nullptr))
        audio_->Open();  // without a device: one information line, and silence
    else
        engine::Log::Info("No audio device (no window, and SDL_AUDIODRIVER names no driver): the game plays silent");
    engine_ = std::make_unique<engine::Engine>(GameEngineConfig(options_));
    engine_->MakeSystem<engine::PhysicsWorld>(*engine_);
    engine_->MakeSystem<engine::UiSystem>();
    engine::Random::Seed(options_.seed);
    Resize(size_);
    SetSafeArea(options_.safeArea);
    if (!options_.scene.empty())
        engine_->scenes().SetBuildList({options_.scene});  // tools and tests: one scene as build index 0
    else if (!engine_->scenes().LoadBuildList() || !engine_->scenes().CheckBuildList())
        return false;
    // The stored level's own scene; a single scene given on the command line is always index 0.
    const int count = static_cast<int>(engine_->scenes().buildList().size());
    if (!engine_->scenes().LoadNow(GameManager::SceneIndexForLevel(GameData::CurGameLevel(), count))) return false;
    StepFrame();
    return true;
}

void GameRuntime::Resize(glm::ivec2 size) {
    size_ = size;
    engine::Camera::SetScreenSize(size.x, size.y);
    engine::Canvas::SetScreenSize(size.x, size.y);
}

void GameRuntime::SetSafeArea(const std::array<int, 4>& insets) {
    options_.safeArea = insets;
    engine::Canvas::SetSafeInsets({insets[0], insets[1], insets[2], insets[3]});
}

void GameRuntime::StepFrame() {
    if (!engine_) return;
    if (shown_ && drawing_ && drawing_->window) return ShowFrame();
    engine_->Frame(1.0f / 60.0f);
}

void GameRuntime::ShowFrame() {
    engine::SdlWindow& window = *shown_->window;
    if (engine_->quitRequested) return;
    // While the window is away the game is paused and this frame waits for it to come back, so whoever
    // steps frames (the built-in player) goes on where it was, and the time away is never played.
    for (bool first = true; first || engine_->paused(); first = false) {
        if (!first) window.WaitForEvent(100);
        if (!window.PumpEvents(engine::InputSystem::Of(*engine_))) {
            engine_->quitRequested = true;
            return;
        }
        SetFocus(window.isActive());
    }
    window.MeasureDelta(60);  // marks the frame's start for PaceTo; the built-in player steps fixed frames
    const glm::ivec2 drawable = window.drawableSize();
    if (drawable != size_ && drawable.x > 0 && drawable.y > 0) Resize(drawable);
    engine_->Frame(1.0f / 60.0f);
    drawing_->scene.Draw(*shown_->device, size_.x, size_.y);
    window.SwapBuffers();
    window.PaceTo(60);
    if (options_.frames > 0 && ++shown_->frames >= options_.frames) engine_->quitRequested = true;
}

engine::InputState& GameRuntime::input() {
    // Before boot there is no engine yet; input pushed then has nowhere to go and is not needed.
    static engine::InputState idle;
    return engine_ ? engine::InputSystem::Of(*engine_) : idle;
}

std::optional<std::string> GameRuntime::PrefDefault(const std::string& key) const {
    const auto d = GameData::DefaultOf(key);
    if (!d) return std::nullopt;
    return d->isInt ? std::to_string(d->intValue) : d->stringValue;
}

void GameRuntime::SetFocus(bool focused) {
    if (!engine_ || engine_->paused() == !focused) return;
    engine_->SetPaused(!focused);
    if (audio_) audio_->SetPaused(!focused);
    if (focused && shown_) shown_->measuring = false;  // the first frame back does not play the time away
    engine::Log::Info(focused ? "Focus back: the game goes on" : "Focus lost: the game is paused");
}

bool GameRuntime::quitRequested() const { return engine_ && engine_->quitRequested; }

int GameRuntime::ExitStatus(int status) const {
    if (!engine_ || engine_->brokenFile().empty()) return status;
    std::cerr << "Stopped: " << engine_->brokenFile() << "\n";
    return 1;
}

bool GameRuntime::WritePixels(engine::RenderDevice& device, const std::filesystem::path& file, std::string& error) {
    std::vector<uint8_t>& pixels = drawing_->pixels;
    pixels.resize(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * 4);
    if (!device.ReadPixels(pixels)) {
        error = "the frame could not be read back";
        return false;
    }
    if (!engine::PngWriter::Write(file.string(), size_.x, size_.y, pixels)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool GameRuntime::DrawHeadless(std::string& error) {
    if (!engine_) {
        error = "the game has not booted";
        return false;
    }
    if (!drawing_) drawing_ = std::make_unique<Drawing>();
    Drawing& d = *drawing_;
    if (!d.gl.isReady()) {
        // Multisampling as chosen (the same bytes on every run either way), else what this machine holds.
        const int chosen = SavedMsaa(*prefs_);
        if (!d.gl.Create(size_.x, size_.y, {.api = engine::HeadlessGL::Api::GLES3, .samples = std::max(chosen, 0)})) {
            error = "no headless GL context (EGL surfaceless); see the log";
            return false;
        }
        if (chosen < 0 && !d.gl.SetSamples(DefaultMsaa(engine::CurrentGlRenderer()))) {
            d.gl.Destroy();
            error = "the headless framebuffer could not be made; see the log";
            return false;
        }
        d.headless = engine::CreateGles3Device(engine_->budget().device);
        if (!d.headless) {
            d.gl.Destroy();
            error = "the GL renderer did not start; see the log";
            return false;
        }
    } else if (!d.gl.MakeCurrent() ||
               ((d.gl.width() != size_.x || d.gl.height() != size_.y) && !d.gl.Resize(size_.x, size_.y))) {
        error = "the headless GL context cannot be used; see the log";
        return false;
    }
    d.scene.Draw(*d.headless, size_.x, size_.y);
    return true;
}

bool GameRuntime::ReadHeadless(std::vector<uint8_t>& rgba, std::string& error) {
    if (!DrawHeadless(error)) return false;
    rgba.resize(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * 4);
    if (!drawing_->headless->ReadPixels(rgba)) {
        error = "the frame could not be read back";
        return false;
    }
    return true;
}

void GameRuntime::PrepareDrawing() {
    if (!engine_) return;
    if (!drawing_) drawing_ = std::make_unique<Drawing>();
    engine::NullRenderDevice nowhere(engine_->budget().device);
    drawing_->scene.Draw(nowhere, size_.x, size_.y);
}

int GameRuntime::drawingSamples() const { return drawing_ && drawing_->gl.isReady() ? drawing_->gl.samples() : 0; }

int GameRuntime::drawingStatesToPrepare() const {
    return drawing_ && drawing_->headless ? drawing_->headless->statesToPrepare() : 0;
}

void GameRuntime::FinishDrawing() {
    if (drawing_ && drawing_->headless) drawing_->headless->WaitIdle();
}

bool GameRuntime::Screenshot(const std::filesystem::path& file, std::string& error) {
    // In the window the last frame is on screen already: read it from there.
    if (drawing_ && drawing_->window) {
        if (shown_) drawing_->scene.Draw(*drawing_->window, size_.x, size_.y);  // the shown one was swapped away
        return WritePixels(*drawing_->window, file, error);
    }
    return DrawHeadless(error) && WritePixels(*drawing_->headless, file, error);
}

bool GameRuntime::OpenWindow() {
    if (shown_) return true;
    engine::WindowConfig config;
    config.title = "Snack Sprint";
    config.width = size_.x;
    config.height = size_.y;
    const int chosen = SavedMsaa(*prefs_);
    config.samples = std::max(chosen, 0);
    auto shown = std::make_unique<Shown>();
    shown->window = std::make_unique<engine::SdlWindow>();
    if (!shown->window->Open(config)) return false;
    if (const int fitting = DefaultMsaa(engine::CurrentGlRenderer()); chosen < 0 && fitting > 0) {
        // A GPU: open again with the anti-aliasing it holds 60 fps with (falls back to none by itself).
        shown->window.reset();
        config.samples = fitting;
        shown->window = std::make_unique<engine::SdlWindow>();
        if (!shown->window->Open(config)) return false;
    }
    shown->device = engine::CreateGles3Device(GameEngineConfig(options_).budget.device);
    if (!shown->device) return false;
    size_ = shown->window->drawableSize();  // the drawable may be larger than the window on high-DPI screens
#ifndef __EMSCRIPTEN__
    shown->vibration = std::make_unique<engine::SdlVibration>();
    engine::Vibration::SetBackend(shown->vibration.get());
#endif
    shown_ = std::move(shown);
    if (!Boot()) {
        CloseWindow();
        return false;
    }
    if (!drawing_) drawing_ = std::make_unique<Drawing>();
    drawing_->window = shown_->device.get();
    return true;
}

void GameRuntime::CloseWindow() {
    if (drawing_) drawing_->window = nullptr;
    shown_.reset();
}

bool GameRuntime::LoopFrame() {
    if (!shown_ || !engine_) return false;
    engine::SdlWindow& window = *shown_->window;
    const int target = engine::Application::targetFrameRate();
    const int fps = target > 0 ? target : 60;
    if (!shown_->measuring) {
        window.MeasureDelta(fps);  // loading the scene is not a frame's worth of time
        shown_->measuring = true;
    }
    if (!window.PumpEvents(engine::InputSystem::Of(*engine_))) return false;
    const glm::ivec2 drawable = window.drawableSize();
    if (drawable != size_ && drawable.x > 0 && drawable.y > 0) Resize(drawable);
    engine_->Frame(window.MeasureDelta(fps));  // clamped to a third of a second
    if (quitRequested()) return false;
    drawing_->scene.Draw(*shown_->device, size_.x, size_.y);
    window.SwapBuffers();
    return true;
}

int GameRuntime::RunWindow() {
    if (!OpenWindow()) return 1;
    engine::SdlWindow& window = *shown_->window;
    engine::RenderDevice& device = *shown_->device;

    auto targetFps = [] {
        const int fps = engine::Application::targetFrameRate();
        return fps > 0 ? fps : 60;
    };
    window.MeasureDelta(targetFps());  // loading the scene is not a frame's worth of time
    int frames = 0;
    while (window.PumpEvents(engine::InputSystem::Of(*engine_))) {
        SetFocus(window.isActive());
        if (engine_->paused()) {
            window.WaitForEvent(100);
            window.MeasureDelta(targetFps());  // the time away is not played when the game resumes
            continue;
        }
        const glm::ivec2 drawable = window.drawableSize();
        if (drawable != size_ && drawable.x > 0 && drawable.y > 0) Resize(drawable);
        const int fps = targetFps();
        engine_->Frame(window.MeasureDelta(fps));  // clamped to a third of a second
        if (quitRequested()) break;
        drawing_->scene.Draw(device, size_.x, size_.y);
        ++frames;
        if (options_.frames > 0 && frames >= options_.frames) break;
        window.SwapBuffers();
        window.PaceTo(fps);
    }
    int status = 0;
    if (!options_.screenshot.empty()) {
        std::string error;
        if (frames == 0) {
            engine::Log::Error("No frame was drawn; no screenshot written");
            status = 1;
        } else if (!WritePixels(device, options_.screenshot, error)) {
            engine::Log::Error("Screenshot failed: " + error);
            status = 1;
        }
    }
    CloseWindow();
    return status;
}

}  // namespace snack
