// The gallery on the real game: one picture of each screen, each of the asked size, no two alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Gallery.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the program with --gallery and checks the files it leaves behind. The pictures are read as
// raw bytes, which serve twice: the size is taken from the PNG header without decoding, and whole
// files are compared to find two screens that look the same. A second run checks the status when
// the output folder cannot be created.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header chunk, {0, 0} when it is not a PNG.
std::pair<int, int> PngSize(const std::string& bytes) {
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. The letters PNG start at the second byte.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        int v = 0;
        // PNG stores numbers with the high byte first: 00 00 01 0E gives 1 * 256 + 14 = 270. The
        // cast keeps bytes above 127 from turning negative and spoiling the bits above them.
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

TEST(Gallery, WritesOnePictureOfEveryScreen) {
    testing_support::TempDir dir;
    const fs::path out = dir.path() / "shots";
    std::ostringstream caught;
    std::streambuf* old = std::cout.rdbuf(caught.rdbuf());
    const int status = program_test::RunSnackSprint({"--gallery", out.string(), "--size", "270x480", "--assets",
                                                     program_test::AssetsDir(), "--data-dir",
                                                     (dir.path() / "data").string()});
    // Put back before the first check that can leave the test, since cout must not keep pointing
    // at a buffer that is destroyed with it.
    std::cout.rdbuf(old);
    ASSERT_EQ(status, 0) << caught.str();

    std::set<std::string> seen;
    for (const char* name : snack::Gallery::kScreens) {
        const fs::path file = out / (std::string(name) + ".png");
        EXPECT_NE(caught.str().find(file.string()), std::string::npos) << name << " is not listed";
        // A picture that is missing reads as an empty string, which PngSize turns into {0, 0}, so
        // the size check reports it.
        const std::string bytes = ReadAll(file);
        EXPECT_EQ(PngSize(bytes), std::make_pair(270, 480)) << name;
        EXPECT_TRUE(seen.insert(bytes).second) << name << " is the same picture as an earlier one";
    }
}

TEST(Gallery, AFolderThatCannotBeMadeFails) {
    testing_support::TempDir dir;
    // A plain file stands where the parent folder should be, so no folder can be made below it.
    const fs::path blocker = dir.Write("file", "not a folder");
    EXPECT_EQ(program_test::RunSnackSprint({"--gallery", (blocker / "shots").string(), "--assets",
                                            program_test::AssetsDir(), "--data-dir", (dir.path() / "data").string()}),
              1);
}

}  // namespace
