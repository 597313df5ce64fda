/*
 * Turns the command line into a ProgramOptions in two passes. CLI11 first writes plain values
 * straight into the caller's struct and leaves the size and safe-area texts in GivenOptions; the
 * checks then parse those texts and refuse values CLI11 let through. The order of the checks
 * matters, because the insets are measured against the size chosen just before. An empty result
 * means the program goes on, while a status, even 0, means it should end with that status. After a
 * refusal the struct may be partly filled, so it is not meant to be played with.
 */
#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace snack {
namespace {

// Both bounds are inclusive and hold for each side of --size; kMaxSide also caps a single
// safe-area inset, whose minimum is 0.
constexpr int kMinSide = 16, kMaxSide = 8192;

// A whole number: digits only, in range (a sign, spaces or a number that wraps round are refused).
std::optional<int> ParseWhole(std::string_view text, int min, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The empty test has to come first, since front() on an empty view is undefined. from_chars
    // already refuses a plus sign and leading spaces but accepts a minus, so "-0" would pass as 0
    // without the test for it. Stopping short of the end refuses trailing text: "12px" stops at
    // the p.
    if (text.empty() || text.front() == '-' || ec != std::errc() || ptr != end) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<int> ParseSide(std::string_view text) { return ParseWhole(text, kMinSide, kMaxSide); }

}  // namespace

std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    // Splits at the first x only. "540x960x2" leaves "960x2" as the height, which ParseWhole
    // refuses at its second x, and "x960" fails on its empty width.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = ParseSide(text.substr(0, x));
    const auto h = ParseSide(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

std::optional<std::array<int, 4>> ParseSafeArea(std::string_view text) {
    std::array<int, 4> insets{};
    for (size_t i = 0; i < insets.size(); ++i) {
        const size_t comma = text.find(',');
        // A comma must follow each of the first three fields and be absent after the fourth.
        // "0,132,0" fails at the third field, which has no comma, and "0,132,0,102,5" at the
        // fourth, which still has one.
        if ((comma == std::string_view::npos) != (i + 1 == insets.size())) return std::nullopt;
        const auto inset = ParseWhole(text.substr(0, comma), 0, kMaxSide);
        if (!inset) return std::nullopt;
        insets[i] = *inset;
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    return insets;
}

// Draws a seed only when the command line gave none, so a run with --seed stays repeatable.
// Setting seedGiven afterwards makes a second call keep the seed already drawn.
void SeedForPlay(ProgramOptions& options) {
    if (options.seedGiven) return;
    options.seed = std::random_device{}();
    options.seedGiven = true;
}

namespace {

// What the command line gives as text or counts, checked after the parse: the options that fill
// ProgramOptions straight from CLI11 need nothing more.
struct GivenOptions {
    std::string size, safeArea;
    // The app owns these options, so the pointers hold only while it lives. Their count() tells a
    // value that was typed from a default: --seed 0 counts as given although it may equal the
    // default.
    CLI::Option* seed = nullptr;
    CLI::Option* assets = nullptr;
    CLI::Option* safeAreaOption = nullptr;
};

// CLI11 keeps references to the fields bound here and fills them during the parse, so out and
// given must outlive it. A validator accepts a value by returning an empty string; other text is
// its error message.
void DeclareOptions(CLI::App& app, ProgramOptions& out, GivenOptions& given) {
    // An empty file or folder (a script's unset variable) is a mistake, not "the default": an empty
    // --data-dir would otherwise play on the player's real save.
    const CLI::Validator named(
        [](std::string& value) { return value.empty() ? std::string("an empty value names no file or folder") : std::string(); },
        "", "Named");
    app.add_flag("--headless", out.headless, "Run without a window, stepping fixed 1/60 s frames");
    app.add_option("--frames", out.frames, "Frames to run before quitting (headless, or in the window)");
    app.add_option("--screenshot", out.screenshot,
                   "Write a PNG of the last frame to FILE (headless, or the window's when it closes)")
        ->type_name("FILE")
        ->check(named);
    app.add_option("--scenario", out.scenario, "Run a scenario script headless and exit with its result")
        ->type_name("FILE")
        ->check(named);
    app.add_option("--autoplay", out.autoplay,
                   "Let the built-in player play N levels (in the window, or with --headless), printing one JSON "
                   "line per level")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    app.add_option("--monkey", out.monkey,
                   "Let a random player press, drag, tap and type for N frames (headless, seeded by --seed), "
                   "checking after every frame that money, level, log and panels are as they must be")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    app.add_option("--gallery", out.gallery,
                   "Write a picture of every screen into DIR (headless; on a fresh data folder unless --data-dir)")
        ->type_name("DIR")
        ->check(named);
    given.seed = app.add_option("--seed", out.seed,
                                "Seed of the shared random generator (default: a new one on each start in the window, else 0)");
    app.add_option("--data-dir", out.dataDir, "Folder for saved progress, analytics and logs")->type_name("DIR")->check(named);
    given.assets = app.add_option("--assets", out.assets, "Folder holding the game's scenes and templates")->type_name("DIR");
    // Not in --help: for tools and tests that show one scene instead of the build list's first.
    app.add_option("--scene", out.scene, "")->group("");
    app.add_option("--font-dir", out.fontDir, "Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf")->type_name("DIR");
    app.add_option("--msaa", out.msaa, "Anti-aliasing samples, 0, 2 or 4 (saved for later runs; default: what holds 60 fps here)")
        ->check(CLI::IsMember({0, 2, 4}))
        ->type_name("N");
    app.add_option("--size", given.size, "Window or picture size in pixels, WIDTHxHEIGHT (default 540x960)")
        ->type_name("WxH");
    given.safeAreaOption = app.add_option("--safe-area", given.safeArea,
                   "Insets in pixels from the left, top, right and bottom edges that controls and text keep clear "
                   "of (a notch, rounded corners, a home bar), such as 0,132,0,102 (default 0,0,0,0)")
        ->type_name("L,T,R,B");
}

// Each check below prints its own message and gives status 2 for a value it refuses.

std::optional<int> CheckAssets(const GivenOptions& given, const ProgramOptions& out) {
    // Only a folder named on the command line is checked here. With the error code passed in, a
    // path that cannot be examined counts as no folder instead of throwing.
    if (given.assets->count() == 0) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_directory(out.assets, ec)) {
        std::fprintf(stderr, "--assets: no folder at \"%s\"\n", out.assets.c_str());
        return 2;
    }
    return std::nullopt;
}

std::optional<int> CheckSize(const GivenOptions& given, ProgramOptions& out) {
    if (given.size.empty()) return std::nullopt;
    const std::optional<std::pair<int, int>> wh = ParseSize(given.size);
    if (!wh) {
        std::fprintf(stderr, "--size: expected WIDTHxHEIGHT with both from %d to %d, such as 540x960, got \"%s\"\n",
                     kMinSide, kMaxSide, given.size.c_str());
        return 2;
    }
    // Written only once both sides have parsed, so a refused size leaves the earlier width and
    // height in place.
    out.width = wh->first;
    out.height = wh->second;
    return std::nullopt;
}

// After CheckSize: the insets must leave room on the screen size chosen.
std::optional<int> CheckSafeArea(const GivenOptions& given, ProgramOptions& out) {
    if (given.safeAreaOption->count() == 0) return std::nullopt;
    const auto insets = ParseSafeArea(given.safeArea);
    if (!insets) {
        std::fprintf(stderr,
                     "--safe-area: expected L,T,R,B, four whole numbers of pixels such as 0,132,0,102, "
                     "got \"%s\"\n",
                     given.safeArea.c_str());
        return 2;
    }
    const auto [left, top, right, bottom] = *insets;
    // At least one pixel must remain each way. On a 540 pixel width, insets of 270 and 270 are
    // refused, while 269 and 270 leave one column.
    if (left + right >= out.width || top + bottom >= out.height) {
        std::fprintf(stderr, "--safe-area: the insets %s leave no room on a %dx%d screen\n", given.safeArea.c_str(),
                     out.width, out.height);
        return 2;
    }
    out.safeArea = *insets;
    return std::nullopt;
}

std::optional<int> CheckFrames(const ProgramOptions& out) {
    // -1 passes because a negative count stands for "not given": a headless run then picks 1 frame
    // with a screenshot and 600 without.
    if (out.frames < -1) {
        std::fprintf(stderr, "--frames: expected a count of frames\n");
        return 2;
    }
    return std::nullopt;
}

std::optional<int> CheckValues(const GivenOptions& given, ProgramOptions& out) {
    // SeedForPlay relies on this flag, so it is recorded before a check can return.
    out.seedGiven = given.seed->count() > 0;
    if (auto status = CheckAssets(given, out)) return status;
    if (auto status = CheckSize(given, out)) return status;
    if (auto status = CheckSafeArea(given, out)) return status;
    return CheckFrames(out);
}

}  // namespace

std::optional<int> ParseProgramOptions(int argc, char** argv, ProgramOptions& out) {
    CLI::App app{"Snack Sprint: feed your runner, then race down the track."};
    GivenOptions given;
    DeclareOptions(app, out, given);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and friends end well; every real mistake on the command line is status 2.
        const int status = app.exit(e);
        // CLI11 has its own code for each kind of mistake; they all become 2 here. The 0 after
        // --help is still returned as a value, so the caller ends instead of starting the game.
        return status == 0 ? 0 : 2;
    }
    return CheckValues(given, out);
}

}  // namespace snack
