#pragma once
// GameRuntime: the running game with everything it stands on — engine, physics, UI, preferences store,
// log file, renderer — wired once for the window, headless runs and the scenario runner.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"
#include "app/scenario/ScenarioHost.h"

namespace engine {
class AudioMixer;
class Engine;
class IPreferences;
class FileLogSink;
class InputState;
class RenderDevice;
}  // namespace engine

namespace snack {

class GameRuntime : public ScenarioHost {
public:
    explicit GameRuntime(const ProgramOptions& options);
    ~GameRuntime() override;

    // The screen's safe-area insets in pixels (left, top, right, bottom): the UI lays itself out inside them
    // from this frame on. Boot applies the ones the options give.
    void SetSafeArea(const std::array<int, 4>& insets);

    // ScenarioHost
    bool Boot() override;
    void StepFrame() override;
    engine::InputState& input() override;
    engine::IPreferences& Prefs() override { return *prefs_; }
    std::optional<std::string> PrefDefault(const std::string& key) const override;
    glm::ivec2 screenSize() const override { return size_; }
    bool Screenshot(const std::filesystem::path& file, std::string& error) override;
    // Pauses the game while the window is away (no time passes, no input counts) and resumes it after.
    void SetFocus(bool focused) override;
    bool quitRequested() const override;
    // 1, with "Stopped: ..." naming the broken scene, template or data file on stderr, when the game
    // stopped on one; else the status given.
    int ExitStatus(int status) const;

    // Draws the current frame offscreen (EGL, no display needed) at screenSize(); the context and device
    // are made on first use and kept. Screenshot draws this way, then writes the PNG.
    bool DrawHeadless(std::string& error);
    // Draws the current frame headless and reads it back into rgba: screenSize() pixels, bottom row first.
    bool ReadHeadless(std::vector<uint8_t>& rgba, std::string& error);
    // Walks the current frame as a draw would, without GL: its text is laid out (glyphs baked) and its
    // sprite shapes painted. A first picture calls it while the GL driver still loads in the background,
    // so that CPU work is done by the time there is a context to draw with.
    void PrepareDrawing();
    // Waits until the GPU has finished the frames drawn so far (benchmarks).
    void FinishDrawing();
    // Anti-aliasing samples of the headless picture (0 before the first draw).
    int drawingSamples() const;
    // Drawing states the headless device has yet to prepare (one a drawn frame; 0 before the first draw).
    int drawingStatesToPrepare() const;

    // Opens the window and boots the game in it. From then on StepFrame also reads the window's events,
    // draws the frame, shows it and keeps to 60 frames a second (the built-in player plays this way); while
    // the window is away (focus lost, minimised, in the background) the frame waits, paused, for it to return;
    // with --frames N it asks to quit after N such frames, and when the window is closed.
    bool OpenWindow();
    void CloseWindow();
    // One frame in the open window at the measured pace, for hosts that own the frame loop (the
    // browser's animation frames): reads events, steps by the time that passed, draws and shows, and
    // never sleeps. False once the game should stop.
    bool LoopFrame();

    // Opens a window and plays until it closes (or, with --frames N, for N frames); returns the exit
    // status. With --screenshot the window's last frame is written as a PNG when the loop ends.
    int RunWindow();
    engine::Engine& Engine() { return *engine_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

private:
    struct Drawing;
    struct Shown;
    void ShowFrame();
    void Resize(glm::ivec2 size);
    bool WritePixels(engine::RenderDevice& device, const std::filesystem::path& file, std::string& error);

    ProgramOptions options_;
    std::filesystem::path dataFolder_;
    glm::ivec2 size_;
    std::unique_ptr<engine::IPreferences> prefs_;
    std::unique_ptr<engine::FileLogSink> logFile_;
    std::unique_ptr<engine::AudioMixer> audio_;  // outlives the engine: the game's sounds play through it
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Drawing> drawing_;
    std::unique_ptr<Shown> shown_;
};

}  // namespace snack
