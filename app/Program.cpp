#include "app/Program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/Autoplayer.h"
#include "app/Gallery.h"
#include "app/GameRuntime.h"
#include "app/Monkey.h"
#include "app/ProgramOptions.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/base/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/headless/HeadlessGL.h"

namespace snack {
namespace {

int RunScenario(const ProgramOptions& options) {
    std::error_code ec;
    if (std::filesystem::is_directory(options.scenario, ec)) {
        std::cerr << "cannot read scenario " << options.scenario << ": it is a folder, so it holds no commands\n";
        return 2;
    }
    std::ifstream in(options.scenario);
    if (!in) {
        std::cerr << "cannot read scenario " << options.scenario << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    const ParseResult script = ParseScenario(text.str());
    if (!script.ok()) {
        std::cerr << script.error << "\n";
        return 2;
    }
    GameRuntime runtime(options);
    ScenarioRunner runner(runtime, std::cout, std::cerr);
    return runtime.ExitStatus(runner.Run(script));
}

// The built-in player, headless or in a window; --screenshot takes the last frame.
int RunAutoplay(const ProgramOptions& options) {
    GameRuntime runtime(options);
    if (!options.headless && !runtime.OpenWindow()) return 1;
    Autoplayer player(runtime, std::cout, std::cerr);
    int status = runtime.ExitStatus(player.Play(options.autoplay));
    if (status == 0 && !options.screenshot.empty()) {
        std::string error;
        if (!runtime.Screenshot(options.screenshot, error)) {
            std::cerr << "screenshot failed: " << error << "\n";
            status = 1;
        }
    }
    return status;
}

// A data folder of the run's own, removed afterwards, for runs that buy and move levels on when no
// --data-dir is given, so a player's progress stays as it was.
class ScratchDataFolder {
public:
    // False, with the reason on stderr, when no folder could be made.
    bool Use(ProgramOptions& options, const char* who) {
        if (!options.dataDir.empty()) return true;
        std::string pattern = (std::filesystem::temp_directory_path() / "snacksprint-run-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::cerr << who << ": cannot make a data folder in " << std::filesystem::temp_directory_path() << "\n";
            return false;
        }
        folder_ = pattern;
        options.dataDir = pattern;
        return true;
    }
    ~ScratchDataFolder() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

private:
    std::filesystem::path folder_;
};

// The gallery plays through every screen, buying and moving levels on.
int RunGallery(ProgramOptions options) {
    ScratchDataFolder scratch;
    if (!scratch.Use(options, "gallery")) return 1;
    GameRuntime runtime(options);
    Gallery gallery(runtime, std::cout, std::cerr);
    return runtime.ExitStatus(gallery.Write(options.gallery));
}

// The random player, headless, starting the game again whenever it ends.
int RunMonkey(ProgramOptions options) {
    ScratchDataFolder scratch;
    if (!scratch.Use(options, "monkey")) return 1;
    Monkey monkey(options, std::cout, std::cerr);
    return monkey.Run(options.monkey);
}

// Waits, on every way out, for the driver that the screenshot run started loading in the background.
struct BackgroundDriverLoad {
    explicit BackgroundDriverLoad(bool start) {
        if (start) engine::HeadlessGL::StartDisplayInBackground();  // loads while the game boots
    }
    ~BackgroundDriverLoad() { engine::HeadlessGL::WaitForBackgroundStart(); }
    BackgroundDriverLoad(const BackgroundDriverLoad&) = delete;
    BackgroundDriverLoad& operator=(const BackgroundDriverLoad&) = delete;
};

int RunHeadless(const ProgramOptions& options) {
    const BackgroundDriverLoad driver(!options.screenshot.empty());
    auto runtime = std::make_unique<GameRuntime>(options);
    if (!runtime->Boot()) return runtime->ExitStatus(1);
    const int frames = options.frames < 0 ? (options.screenshot.empty() ? 600 : 1) : options.frames;
    for (int i = 1; i < frames && !runtime->quitRequested(); ++i) runtime->StepFrame();
    if (runtime->ExitStatus(0) != 0) return 1;
    if (options.screenshot.empty()) return 0;
    runtime->PrepareDrawing();  // while the driver is still loading
    std::vector<uint8_t> pixels;
    std::string error;
    const glm::ivec2 size = runtime->screenSize();
    if (!runtime->ReadHeadless(pixels, error)) {
        std::cerr << "screenshot failed: " << error << "\n";
        return 1;
    }
    // The picture is deflated and written while the game shuts down (its objects, GL context and store).
    auto written = std::async(std::launch::async,
                              [&] { return engine::PngWriter::Write(options.screenshot, size.x, size.y, pixels); });
    runtime.reset();
    if (!written.get()) {
        std::cerr << "screenshot failed: cannot write " << options.screenshot << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    ProgramOptions options;
    if (auto exit = ParseProgramOptions(argc, argv, options)) return *exit;
    if (!options.scenario.empty()) return RunScenario(options);
    if (!options.gallery.empty()) return RunGallery(options);
    if (options.monkey > 0) return RunMonkey(options);
    if (options.autoplay > 0) return RunAutoplay(options);
    if (options.headless) return RunHeadless(options);
    SeedForPlay(options);
    GameRuntime runtime(options);
    return runtime.ExitStatus(runtime.RunWindow());
}

}  // namespace snack
