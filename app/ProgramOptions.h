#pragma once
// The program's command line.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace snack {

struct ProgramOptions {
    bool headless = false;
    int frames = -1;                 // headless: frames to run (-1: until quit; 0 with --screenshot: just the first)
    std::string screenshot;          // write a PNG of the last frame
    std::string scenario;            // run a scenario file headless
    std::string gallery;             // write a picture of every screen into this folder
    int autoplay = 0;                // levels for the built-in player to play (0: a person plays)
    int monkey = 0;                  // frames for the random player to play, checking the game's rules
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;             // preferences, analytics and log files
    std::string assets = "assets";
    std::string scene;               // tools and tests: play this scene (such as Scenes/Demo) as build index 0
    std::string fontDir;             // where the DejaVu fonts are, if not the system's
    int width = 540;
    int height = 960;
    int msaa = -1;                   // anti-aliasing samples 0, 2 or 4; -1: the saved choice, else the machine's
    std::array<int, 4> safeArea{};   // insets in pixels: left, top, right, bottom
};

// "WIDTHxHEIGHT" with both sides whole numbers from 16 to 8192; nothing else.
std::optional<std::pair<int, int>> ParseSize(std::string_view text);

// "L,T,R,B": four whole numbers from 0 to 8192, the safe-area insets in pixels; nothing else.
std::optional<std::array<int, 4>> ParseSafeArea(std::string_view text);

// A person's game draws anew on every start: without --seed the seed comes from the system's random source.
// The built-in player, the gallery, scenarios and headless runs keep the fixed default, so they repeat.
void SeedForPlay(ProgramOptions& options);

// Parses argv; on --help (status 0) or a bad option (status 2) prints and returns the exit status to
// end with.
std::optional<int> ParseProgramOptions(int argc, char** argv, ProgramOptions& out);

}  // namespace snack
