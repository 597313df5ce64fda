#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace snack {

std::optional<int> ParseProgramOptions(int argc, char** argv, ProgramOptions& out) {
    CLI::App app{"Snack Sprint: feed your runner, then race down the track."};
    std::string size;
    app.add_flag("--headless", out.headless, "Run without a window, stepping fixed 1/60 s frames");
    app.add_option("--frames", out.frames, "Frames to run before quitting (headless, or in the window)");
    app.add_option("--screenshot", out.screenshot,
                   "Write a PNG of the last frame to FILE (headless, or the window's when it closes)")
        ->type_name("FILE");
    app.add_option("--scenario", out.scenario, "Run a scenario script headless and exit with its result")
        ->type_name("FILE");
    app.add_option("--autoplay", out.autoplay,
                   "Let the built-in player play N levels, printing one JSON line per level")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    auto* seed = app.add_option("--seed", out.seed, "Seed of the shared random generator");
    app.add_option("--data-dir", out.dataDir, "Folder for saved progress, analytics and logs")->type_name("DIR");
    app.add_option("--assets", out.assets, "Folder holding the game's scenes and templates")->type_name("DIR");
    // Not in --help: for tools and tests that show one scene instead of the build list's first.
    app.add_option("--scene", out.scene, "")->group("");
    app.add_option("--font-dir", out.fontDir, "Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf")->type_name("DIR");
    app.add_option("--msaa", out.msaa, "Anti-aliasing samples, 0, 2 or 4 (saved for later runs; default: what holds 60 fps here)")
        ->check(CLI::IsMember({0, 2, 4}))
        ->type_name("N");
    app.add_option("--size", size, "Window or picture size in pixels, WIDTHxHEIGHT (default 540x960)")
        ->type_name("WxH");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    out.seedGiven = seed->count() > 0;
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
            w > 8192 || h > 8192) {
            std::fprintf(stderr, "--size: expected WIDTHxHEIGHT, such as 540x960, got \"%s\"\n", size.c_str());
            return 2;
        }
        out.width = w;
        out.height = h;
    }
    if (out.frames < -1) {
        std::fprintf(stderr, "--frames: expected a count of frames\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace snack
