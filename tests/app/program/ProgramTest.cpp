// The program end to end: headless runs that write pictures of the demo scene and of build index 0,
// the same picture for the same scene, seed and size, and the window loop under a virtual X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <glm/glm.hpp>

#include "app/Program.h"
#include "engine/base/Log.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using program_test::AssetsDir;
using program_test::OnPath;
using program_test::RunUnderXvfb;
using program_test::RunSnackSprint;

// A file that cannot be opened gives an empty vector, not an error, so a test has to check for
// emptiness itself before it compares two results.
std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels lie row by row from the top, four bytes each, so rgba holds w * h * 4 bytes after a
// successful decode and nothing after a failed one.
struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // (x, y) from the top-left, as the file stores it.
    glm::ivec3 At(int x, int y) const {
        // The row is widened to size_t before multiplying. At 540 wide, point (150, 878) starts at
        // byte (878 * 540 + 150) * 4 = 1897080. Nothing checks the range here, so callers must
        // know the picture's size first.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Asking the decoder for 4 channels makes the layout the same whatever the file stores, which is
// what the indexing in At relies on. The file's own channel count is not used.
Png Decode(const std::vector<uint8_t>& bytes) {
    Png png;
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &png.w, &png.h, &channels, 4);
    if (data) {
        // The pixels are copied into the vector before the decoder's buffer is freed, so the
        // result owns its memory and can be returned by value.
        png.rgba.assign(data, data + static_cast<size_t>(png.w) * png.h * 4);
        stbi_image_free(data);
    }
    return png;
}

// What the demo scene shows at 540x960: the white panel at the bottom with the orange button on it, the
// light floor and the coloured track above, and no black anywhere the scene should be.
void ExpectDemoPicture(const Png& png) {
    // The size checks are ASSERTs because the fixed points below would read past the pixels of a
    // smaller or empty picture. An ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(png.w, 540);
    ASSERT_EQ(png.h, 960);
    const glm::ivec3 button = png.At(150, 878);  // left of its label
    EXPECT_GT(button.r, 200) << "the orange RUN button";
    EXPECT_GT(button.g, 80);
    EXPECT_LT(button.b, 80);
    const glm::ivec3 panel = png.At(40, 610);
    // The sum can reach 765, so more than 720 means an average above 240 per channel.
    EXPECT_GT(panel.r + panel.g + panel.b, 720) << "the white panel";
    const glm::ivec3 track = png.At(200, 220);
    EXPECT_GT(track.r, 180) << "the pink track section";
    EXPECT_GT(track.r, track.g + 40);
    // Every 8th pixel is sampled both ways: 68 columns by 120 rows, 8160 points in all. The limit
    // of 40 dark ones is therefore just under half a percent of the picture.
    int dark = 0;
    for (int y = 0; y < png.h; y += 8)
        for (int x = 0; x < png.w; x += 8) {
            const glm::ivec3 p = png.At(x, y);
            // The comparison binds last, so this adds 1 for a pixel whose three channels sum to
            // less than 60, and 0 for others.
            dark += p.r + p.g + p.b < 60;
        }
    EXPECT_LT(dark, 40) << "only small dark details (eyes, outlines), no black areas";
}

TEST(ProgramHeadless, DrawsTheDemoSceneTheSameEveryRun) {
    testing_support::TempDir dir;
    const std::string assets = AssetsDir();
    std::vector<std::vector<uint8_t>> pictures;
    // Both runs share one data folder, so the second starts with whatever the first one saved
    // there, and has to draw the same picture all the same.
    for (const char* name : {"a.png", "b.png"}) {
        const fs::path out = dir.path() / name;
        ASSERT_EQ(
            RunSnackSprint({"--headless", "--assets", assets, "--scene", "Scenes/Demo", "--frames", "20", "--seed", "7",
                            "--data-dir", (dir.path() / "data").string(), "--screenshot", out.string()}),
            0);
        pictures.push_back(ReadBytes(out));
    }
    // Two missing files would compare equal, so the first must be known to hold something before
    // the comparison means anything.
    ASSERT_FALSE(pictures[0].empty()) << "no picture written";
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the same scene, seed and size drew different bytes";
    ExpectDemoPicture(Decode(pictures[0]));
}

TEST(ProgramHeadless, DrawsBuildIndexZeroAtTheAskedSize) {
    testing_support::TempDir dir;
    const fs::path out = dir.path() / "first.png";
    // With no --scene the program picks the scene itself. The size is half of 540x960 each way,
    // and only the size is checked, as the demo picture's sample points do not apply here.
    ASSERT_EQ(RunSnackSprint({"--headless", "--assets", AssetsDir(), "--size", "270x480", "--data-dir",
                              (dir.path() / "data").string(), "--screenshot", out.string()}),
              0);
    const Png png = Decode(ReadBytes(out));
    EXPECT_EQ(png.w, 270);
    EXPECT_EQ(png.h, 480);
}

// Anti-aliasing: the chosen sample count is kept for later runs, which draw the same smoothed picture; a
// run without a choice draws as one of the offered counts (which one depends on the renderer); a count the
// program does not offer is refused.
TEST(ProgramHeadless, MsaaChoiceIsSavedAndDrawsSmoothedEdges) {
    testing_support::TempDir dir;
    const std::string assets = AssetsDir();
    // Runs the demo scene with fixed frames and seed, so the sample count is the one thing meant
    // to differ between pictures. The data name picks the folder, and with it the saved choice a
    // run finds. A failed run is an EXPECT because an ASSERT cannot stand in a function that
    // returns a value.
    auto shot = [&](const std::string& data, std::vector<std::string> extra, const char* name) {
        std::vector<std::string> args = {"--headless", "--assets", assets, "--scene", "Scenes/Demo", "--frames", "5",
                                         "--seed", "3", "--data-dir", (dir.path() / data).string(),
                                         "--screenshot", (dir.path() / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(RunSnackSprint(args), 0);
        return ReadBytes(dir.path() / name);
    };
    // The run without any choice has its own folder, so nothing saved by the others can reach it.
    const auto plain = shot("fresh", {}, "plain.png");
    // The order of the four runs on "kept" matters: each run without --msaa must find the choice
    // made by the run just before it, first 0, then 4.
    const auto none = shot("kept", {"--msaa", "0"}, "msaa0.png");
    const auto keptNone = shot("kept", {}, "kept0.png");
    const auto four = shot("kept", {"--msaa", "4"}, "msaa4.png");
    const auto keptFour = shot("kept", {}, "kept4.png");
    ASSERT_FALSE(plain.empty());
    EXPECT_FALSE(none == four) << "4x smooths the edges that no anti-aliasing leaves hard";
    EXPECT_TRUE(keptNone == none) << "the saved choice of none is used without the option";
    EXPECT_TRUE(keptFour == four) << "the saved choice of 4x is used without the option";
    EXPECT_TRUE(plain == none || plain == four) << "without a choice the picture is drawn with 0 or 4 samples";

    // Capturing starts after the pictures are drawn, so the text searched below comes from the
    // refused run alone.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunSnackSprint({"--headless", "--msaa", "3", "--data-dir", (dir.path() / "refused").string()}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--msaa"), std::string::npos) << "the error names the option";
}

TEST(ProgramHeadless, AMissingSceneFailsTheRun) {
    // The sink is made before the run so that it is in place when the error is logged.
    engine::CaptureLogSink log;
    testing_support::TempDir dir;
    const fs::path out = dir.path() / "none.png";
    EXPECT_EQ(RunSnackSprint({"--headless", "--assets", AssetsDir(), "--scene", "Scenes/NoSuchScene", "--data-dir",
                              (dir.path() / "data").string(), "--screenshot", out.string()}),
              1);
    // A run that fails must not leave a picture behind that could be taken for a good one.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Scenes/NoSuchScene")) << "the log says which scene is missing";
}

// --- The window loop, in a real window under Xvfb ---


// Run by WindowShowsTheDemoScene inside xvfb-run (never on its own: it is disabled).
TEST(ProgramWindow, DISABLED_Child) {
    const char* out = std::getenv("SNACK_TEST_SCREENSHOT");
    const char* data = std::getenv("SNACK_TEST_DATA");
    // The paths come through the environment because this runs in a process of its own. Both are
    // checked before use, since building a std::string from a null pointer is undefined.
    ASSERT_TRUE(out && data);
    // Leaving out --headless is what sends this run through the real window.
    EXPECT_EQ(RunSnackSprint({"--assets", AssetsDir(), "--scene", "Scenes/Demo", "--frames", "20", "--data-dir", data,
                              "--screenshot", out}),
              0);
}

TEST(ProgramWindow, WindowShowsTheDemoScene) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no window test";
    testing_support::TempDir dir;
    const fs::path out = dir.path() / "window.png";
    std::string childLog;
    // The variables are put straight in front of the shell command, hence the quotes round each
    // value and the space at the end. The status is what std::system gives, so only its being zero
    // is tested: on Linux an exit code of 1 arrives as 256.
    const int status = RunUnderXvfb(
        "ProgramWindow.DISABLED_Child",
        "SNACK_TEST_SCREENSHOT='" + out.string() + "' SNACK_TEST_DATA='" + (dir.path() / "data").string() + "' ",
        dir.path() / "child.log", childLog);
    ASSERT_EQ(status, 0) << childLog;
    // The parent reads the picture itself, so a child that ended well but wrote nothing still
    // fails here.
    ExpectDemoPicture(Decode(ReadBytes(out)));
}

}  // namespace

TEST(ProgramScenario, ScreenshotCommandWritesThePictureOfTheRunningGame) {
    testing_support::TempDir dir;
    const fs::path script = dir.Write("shot.scn", "boot\nwait 0.2\nscreenshot " + (dir.path() / "shot.png").string() + "\n");
    // No --size is given, so the demo check below also requires that a scenario run draws at
    // 540x960 by default.
    ASSERT_EQ(RunSnackSprint({"--scenario", script.string(), "--assets", AssetsDir(), "--data-dir",
                              (dir.path() / "data").string(), "--scene", "Scenes/Demo"}),
              0);
    const Png png = Decode(ReadBytes(dir.path() / "shot.png"));
    ExpectDemoPicture(png);
}

TEST(ProgramScenario, UnwrittenKeysReadAsDefaultsAndExitStatusIsOneOnFailureTwoOnParseErrors) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    // The passing script runs first on a new data folder, so the values it reads cannot have been
    // left by an earlier run.
    const fs::path passing = dir.Write("pass.scn", "boot\nexpect prefs PlayerMoney == 10\nexpect prefs CurFoods == \"\"\n");
    const fs::path failing = dir.Write("fail.scn", "boot\nexpect prefs PlayerMoney == 11\n");
    const fs::path broken = dir.Write("broken.scn", "boot\njump 3\n");
    EXPECT_EQ(RunSnackSprint({"--scenario", passing.string(), "--assets", AssetsDir(), "--data-dir", data}), 0)
        << "keys the game never wrote read as its defaults";
    EXPECT_EQ(RunSnackSprint({"--scenario", failing.string(), "--assets", AssetsDir(), "--data-dir", data}), 1);
    // "jump" is not a command, so this script is refused with 2 while being parsed; the one before
    // it parses, runs and fails its comparison, which gives 1.
    EXPECT_EQ(RunSnackSprint({"--scenario", broken.string(), "--assets", AssetsDir(), "--data-dir", data}), 2);
}
