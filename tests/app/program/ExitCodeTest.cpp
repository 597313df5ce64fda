// The program's exit status for every kind of command line and scenario script: 0 for a good run or
// --help, 1 for a run that failed (a failed expectation, no display), 2 for anything it cannot take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/ProgramOptions.h"
#include "tests/support/AssetsDir.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::AssetsDir;

// Feeds command lines and small scenario scripts to the program's entry point and compares the
// returned status, and a piece of stderr or stdout, with what each case expects. Most cases are
// rows of one table, run in order through RunProgramWith with both output streams captured.
// ParseSize is also tried directly, at and just past its limits. The missing display needs an
// environment of its own, so that test starts this same test binary again as a child process,
// running only the disabled test, and reads the child's log.
int RunProgramWith(std::vector<std::string> args) {
    // The program's own name takes the place of argv[0]. It goes in before the pointers are
    // collected, because an insert moves the strings and would leave earlier pointers dangling.
    args.insert(args.begin(), "snacksprint");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The closing null that C programs expect after the arguments; argc comes from args.size() and
    // so does not count it.
    argv.push_back(nullptr);
    return snack::RunProgram(static_cast<int>(args.size()), argv.data());
}

// One row of the table below. args needs at least one entry, since the loop looks at its front; a
// row that leaves out says also demands that stderr holds nothing but "[Info] " lines.
struct Case {
    const char* what;
    std::vector<std::string> args;  // {data} and {dir} are replaced by folders of the test
    int status;
    const char* says = "";  // a piece of stderr; a run without one logs nothing beyond information lines
    const char* prints = "";  // a piece of stdout
};

TEST(ExitCode, EachCommandLineAndScriptEndsWithItsStatus) {
    testing_support::TempDir dir;
    const std::string d = dir.path().string();
    dir.Write("empty.scn", "");
    dir.Write("comments.scn", "# nothing to do\n\n   # still nothing\n");
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: joined up, the b of "boot" would become part of \xBF.
    dir.Write("bom.scn", "\xEF\xBB\xBF" "boot\nexpect prefs PlayerMoney == 10\n");
    dir.Write("longwait.scn", "boot\nwait 1e30\n");
    dir.Write("negwait.scn", "boot\nwait -1\n");
    dir.Write("longmove.scn", "boot\nmove 0.5 0.5 4000\n");
    // Both ends of a signed 32-bit integer, written to the prefs before boot and expected back
    // unchanged after it.
    dir.Write("range.scn", "prefs set PlayerMoney -2147483648\nprefs set GameLevel 2147483647\nboot\n"
                           "expect prefs PlayerMoney == -2147483648\nexpect prefs GameLevel == 2147483647\n");
    dir.Write("bigfail.scn", "prefs set PlayerMoney 2147483647\nboot\nexpect prefs PlayerMoney == 0\n");
    dir.Write("fail.scn", "boot\nexpect prefs PlayerMoney == 11\n");
    fs::create_directories(dir.path() / "folder.scn");
    const std::string assets = AssetsDir();
    // The wrapping size is 4294967296 + 540, so a parser that kept only the low 32 bits would see
    // a fair 540x960. The whole-range row ends with 0 although it must also complain on stderr: an
    // odd saved value is reported, not fatal.
    const std::vector<Case> cases = {
        {"help", {"--help"}, 0, "", "Usage: snacksprint [OPTIONS]"},
        {"frames not a number", {"--frames", "abc"}, 2, "--frames"},
        {"negative seed", {"--seed", "-1"}, 2, "--seed"},
        {"unknown option", {"--bogus"}, 2, "--bogus"},
        {"extra argument", {"extra"}, 2, "extra"},
        {"size with trailing text", {"--size", "540x960abc"}, 2, "--size"},
        {"size that wraps round", {"--size", "4294967836x960"}, 2, "--size"},
        {"size too small", {"--size", "8x960"}, 2, "--size"},
        {"size with a sign", {"--size", "+540x960"}, 2, "--size"},
        {"size without x", {"--size", "540"}, 2, "--size"},
        {"assets nowhere", {"--assets", d + "/nowhere", "--headless", "--frames", "1"}, 2, "/nowhere"},
        {"scenario is a folder", {"--scenario", d + "/folder.scn"}, 2, "no commands"},
        {"empty scenario", {"--scenario", d + "/empty.scn"}, 2, "no commands"},
        {"only comments", {"--scenario", d + "/comments.scn"}, 2, "no commands"},
        {"scenario /dev/null", {"--scenario", "/dev/null"}, 2, "no commands"},
        {"missing scenario", {"--scenario", d + "/missing.scn"}, 2, "cannot read scenario"},
        {"wait too long", {"--scenario", d + "/longwait.scn"}, 2, "line 2: \"1e30\" seconds is longer than"},
        {"negative wait", {"--scenario", d + "/negwait.scn"}, 2, "line 2: a wait cannot be negative"},
        {"move too long", {"--scenario", d + "/longmove.scn"}, 2, "line 2:"},
        {"byte-order mark", {"--scenario", d + "/bom.scn"}, 0},
        {"whole 32-bit range", {"--scenario", d + "/range.scn"}, 0, "saved \"PlayerMoney\" holds -2147483648, outside"},
        {"big numbers print whole", {"--scenario", d + "/bigfail.scn"}, 1, "found 2147483647"},
        {"failed expectation", {"--scenario", d + "/fail.scn"}, 1, "line 2: expected prefs PlayerMoney == 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        if (c.args.front() != "--help") {
            // All rows but --help name the same data folder, so their order in the table is also
            // the order in which they use it.
            args.insert(args.end(), {"--data-dir", d + "/data"});
            // A row that brings its own --assets, such as the one pointing nowhere, keeps it; the
            // others get the real folder.
            if (std::find(args.begin(), args.end(), "--assets") == args.end()) args.insert(args.end(), {"--assets", assets});
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunProgramWith(args);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << err;
        if (*c.says) {
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        } else {
            // Finding the prefix with rfind at position 0 means the line starts with it. A warning
            // in a run that should be quiet therefore fails the row.
            std::istringstream lines(err);
            for (std::string line; std::getline(lines, line);)
                EXPECT_EQ(line.rfind("[Info] ", 0), 0u) << "an unexpected line on stderr: " << line;
        }
        // A row without a prints text passes here, as an empty piece is found at position 0 of
        // whatever came out.
        EXPECT_NE(out.find(c.prints), std::string::npos) << out;
    }
}

TEST(ExitCode, SizeTakesOnlyWidthXHeightInRange) {
    EXPECT_EQ(snack::ParseSize("540x960"), (std::pair{540, 960}));
    EXPECT_EQ(snack::ParseSize("16X8192"), (std::pair{16, 8192}));
    // The limits are tried one step outside: 15 is one below the accepted width 16, and 8193 one
    // above the accepted height 8192.
    for (const char* bad : {"", "x", "540x", "x960", "540x960x1", "540 x960", "540x 960", "-540x960", "540x8193",
                            "15x960", "0540x0960abc", "4294967836x960"})
        EXPECT_FALSE(snack::ParseSize(bad)) << bad;
}

// Without a display the program says so and ends instead of running on with no window anywhere.
TEST(ExitCode, NoDisplayEndsWithOneAndSaysSo) {
    testing_support::TempDir dir;
    // The child is this very executable, found through /proc, with the three display variables
    // removed. Single quotes keep paths with spaces whole, and 2>&1 puts the program's stderr into
    // the same log as the test output.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                fs::read_symlink("/proc/self/exe").string() +
                                "' --gtest_also_run_disabled_tests --gtest_filter=ExitCode.DISABLED_WindowChild > '" +
                                (dir.path() / "child.log").string() + "' 2>&1";
    const std::string data = (dir.path() / "data").string();
    // The child inherits this variable and takes its data folder from it; it is removed again
    // right after the child ends, so that later tests do not see it.
    setenv("SNACK_TEST_DATA", data.c_str(), 1);
    const int status = std::system(command.c_str());
    unsetenv("SNACK_TEST_DATA");
    std::ifstream in(dir.path() / "child.log");
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A display can be reached even without those variables. The child then prints this sentence
    // and the test is skipped, since there is nothing to observe.
    if (log.find("a display answered") != std::string::npos) GTEST_SKIP() << "this machine has a display after all";
    // This is the status of the child's test run, not of the program: 0 means that the child saw
    // the program return 1.
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("No display found"), std::string::npos) << log;
    EXPECT_NE(log.find("--headless"), std::string::npos) << log;
}

// Run by NoDisplayEndsWithOneAndSaysSo with the display variables removed.
TEST(ExitCode, DISABLED_WindowChild) {
    const char* data = std::getenv("SNACK_TEST_DATA");
    // Without the variable the test was not started by its parent, for instance when disabled
    // tests are run by hand, and it stops here.
    ASSERT_TRUE(data);
    const int status = RunProgramWith({"--assets", AssetsDir(), "--frames", "3", "--data-dir", data});
    if (status == 0) {
        // This exact sentence is what the parent looks for in the log; change both together.
        std::puts("a display answered");
        return;
    }
    EXPECT_EQ(status, 1);
}

}  // namespace
