// The files the program keeps in its data folder, and the command line naming them: a FIFO or folder
// where the save or the log should be never holds the game at start, and an empty name is a mistake.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using program_test::AssetsDir;
using program_test::RunSnackSprint;

// Runs the whole program with prepared command lines and judges it by its exit status and by what
// it wrote to stderr. Each test fills a temporary folder with a script and other files, hands the
// arguments to RunWith, and gets back a Ran whose text serves both as evidence and as the message
// of a failed check. Messages are searched for by their wording, so rewording one in the program
// breaks these tests. Count is used where a message must come once and not be repeated.
struct Ran {
    int status = -1;
    std::string err;
};

Ran RunWith(std::vector<std::string> args) {
    // Only one capture per stream can be open at a time, so both are started here and both are
    // ended below before another run can begin.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Ran r;
    r.status = RunSnackSprint(std::move(args));
    // Ends the stdout capture; its text is dropped because the tests here judge stderr alone.
    testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    // Searching again from at + 1 counts overlapping matches too: "aa" is found twice in "aaa", at
    // 0 and at 1.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

TEST(DataFolderFiles, AFifoOrFolderNamedLikeTheSaveOrTheLogIsRefusedWithOneLineAndTheGamePlaysOn) {
    for (const char* name : {"prefs.db", "game.log"}) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(name) + (fifo ? " as a FIFO" : " as a folder"));
            testing_support::TempDir dir;
            const fs::path data = dir.path() / "data";
            fs::create_directories(data);
            // A plain blocking open of a FIFO for reading waits for a writer, and none comes here,
            // so a program that simply opened it would hang the test.
            if (fifo)
                ASSERT_EQ(::mkfifo((data / name).c_str(), 0600), 0);
            else
                fs::create_directories(data / name);
            // The money is set before boot and read back from the begin panel, so status 0 means
            // the game came up and showed the 40.
            dir.Write("play.scn", "prefs set PlayerMoney 40\nboot\nexpect text BeginPanel/Money/Amount == \"40\"\n");
            const Ran r = RunWith({"--scenario", (dir.path() / "play.scn").string(), "--assets", AssetsDir(),
                                   "--data-dir", data.string()});
            EXPECT_EQ(r.status, 0) << r.err;
            // One line names the file and why it is not used.
            EXPECT_EQ(Count(r.err, "'" + (data / name).string() + "'"), 1u) << r.err;
            // Either wording will do, but the sum must be 1: one reason, given once.
            EXPECT_EQ(Count(r.err, "not a regular file") + Count(r.err, "Is a directory"), 1u) << r.err;
            EXPECT_EQ(fifo ? fs::is_fifo(data / name) : fs::is_directory(data / name), true) << "left as it was";
        }
    }
}

TEST(DataFolderFiles, AnEmptyFileOrFolderOnTheCommandLineIsAMistake) {
    testing_support::TempDir dir;
    dir.Write("play.scn", "boot\n");
    for (const char* option : {"--data-dir", "--scenario", "--gallery", "--screenshot"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> args = {option, ""};
        // The other options get proper values, so that the empty one is the only mistake; the
        // option under test is not added a second time.
        if (std::string(option) != "--scenario") args.insert(args.end(), {"--scenario", (dir.path() / "play.scn").string()});
        if (std::string(option) != "--data-dir") args.insert(args.end(), {"--data-dir", (dir.path() / "data").string()});
        const Ran r = RunWith(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(std::string(option) + ": an empty value names no file or folder"), std::string::npos) << r.err;
    }
}

TEST(DataFolderFiles, AFontFolderWithoutTheFontsSaysSoOnceNamingEachOne) {
    testing_support::TempDir dir;
    fs::create_directories(dir.path() / "fonts");
    // One font is absent and the other is present without being a font, so the single message has
    // to report both kinds of trouble.
    dir.Write("fonts/DejaVuSans-Bold.ttf", "not a font at all, only some words");
    dir.Write("play.scn", "boot\n");
    const Ran r = RunWith({"--scenario", (dir.path() / "play.scn").string(), "--assets", AssetsDir(), "--data-dir",
                           (dir.path() / "data").string(), "--font-dir", (dir.path() / "fonts").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.err, "Fonts: --font-dir"), 1u) << r.err;
    EXPECT_NE(r.err.find("lacks DejaVuSans.ttf, and holds a DejaVuSans-Bold.ttf that is not a TrueType font; the "
                         "system's fonts are used instead"),
              std::string::npos)
        << r.err;
}

}  // namespace
