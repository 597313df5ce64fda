#include "app/GameRuntime.h"

#include <system_error>

#include "app/RegisterTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputState.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/sdk/SdkSettings.h"

namespace snack {

// Subsystems the frame drives, made with the engine and gone before it.
struct GameRuntime::Systems {
    explicit Systems(engine::Engine& e) : physics(e) { e.AddSystem(&ui); }
    engine::PhysicsWorld physics;
    engine::UiSystem ui;
};

GameRuntime::GameRuntime(const ProgramOptions& options)
    : options_(options), size_(options.width, options.height) {
    dataFolder_ = options.dataDir.empty() ? std::filesystem::path(engine::Preferences::DefaultDataFolder("snacksprint"))
                                          : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    logFile_ = std::make_unique<engine::FileLogSink>((dataFolder_ / "game.log").string());
    SdkSettings::dataFolder = dataFolder_.string();  // analytics events go next to the saved progress
    engine::Log::AddSink(logFile_.get());
    prefs_ = std::make_unique<engine::SqlitePreferences>((dataFolder_ / "prefs.db").string());
    engine::Preferences::SetCurrent(prefs_.get());
    RegisterAllTypes();
}

GameRuntime::~GameRuntime() {
    if (engine_) engine_->DestroyAllObjects();  // colliders leave the physics world before it goes
    if (engine_ && systems_) engine_->RemoveSystem(&systems_->ui);
    systems_.reset();
    engine_.reset();
    engine::Preferences::SetCurrent(nullptr);
    engine::Log::RemoveSink(logFile_.get());
}

bool GameRuntime::Boot() {
    if (engine_) return true;
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{.assetsRoot = options_.assets});
    systems_ = std::make_unique<Systems>(*engine_);
    engine::Random::Seed(options_.seed);
    Resize(size_);
    if (!engine_->Scenes().LoadBuildList()) return false;
    if (!engine_->Scenes().LoadNow(0)) return false;
    StepFrame();
    return true;
}

void GameRuntime::Resize(glm::ivec2 size) {
    size_ = size;
    engine::Camera::SetScreenSize(size.x, size.y);
    engine::Canvas::SetScreenSize(size.x, size.y);
}

void GameRuntime::StepFrame() {
    if (engine_) engine_->Frame(1.0f / 60.0f);
}

engine::InputState& GameRuntime::Input() {
    // Before boot there is no engine yet; input pushed then has nowhere to go and is not needed.
    static engine::InputState idle;
    return engine_ ? engine_->Input() : idle;
}

bool GameRuntime::QuitRequested() const { return engine_ && engine_->quitRequested; }

bool GameRuntime::Screenshot(const std::filesystem::path&, std::string& error) {
    error = "this build has no renderer";
    return false;
}

int GameRuntime::RunWindow() {
    engine::Log::Error("This build cannot open a window yet; use --headless or --scenario");
    return 1;
}

}  // namespace snack
