#pragma once
// Shared pieces of the screen tests: an engine on the game's assets with every type registered, a store in
// memory, a "Canvas" with the view controller, and an analytics service that remembers what it was told.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/ui/UiSystem.h"
#include "game/sdk/IAnalyticsSdk.h"

class VL_Controller;

namespace screens_test {

// Every type the game's files name: the engine modules', the view framework's and the game's.
void RegisterAllTypes();

struct ProgressionEvent {
    ProgressionStatus status;
    std::string text;
};

class RecordingAnalytics : public IAnalyticsSdk {
public:
    void Initialize() override {}
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override {
        if (onEvent) onEvent();
        events.push_back({status, std::string(progression)});
    }
    std::vector<ProgressionEvent> events;
    std::function<void()> onEvent;  // runs before the event is recorded
};

class ScreensTest : public ::testing::Test {
protected:
    ScreensTest();
    ~ScreensTest() override;

    // The canvas, the GameManager, GameEvent and GameInfo singletons, then one frame: the GameManager
    // boots, making the view controller and opening the begin panel (the panels are the real templates).
    void MakeScene();
    // Makes the (empty) scene stand for the one at `index` of a build list of `count` small scenes, so
    // that a test can tell which scene a button loads next; call before MakeScene.
    void StandAtBuildIndex(int index, int count);
    VL_Controller& Ui() const;
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // A tap through the event system at the centre of the UI element at `path` under the canvas.
    void TapElement(const std::string& path);
    engine::GameObject* Panel(const std::string& name) const;
    // Error lines, joined, for failure messages.
    std::string Errors() const;

    engine::CaptureLogSink logs;
    engine::MemoryPreferences prefs;
    engine::Engine engine;
    engine::UiSystem uiSystem;
    engine::ScriptedInput pointer{engine::InputSystem::Of(engine)};
    RecordingAnalytics analytics;
    engine::GameObject* canvas = nullptr;
};

}  // namespace screens_test
