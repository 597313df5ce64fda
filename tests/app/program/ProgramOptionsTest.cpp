// A person's game is seeded anew on each start unless --seed is given; everything else keeps the fixed seed.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"

namespace {

// An accepted command line gives a result that converts to false, where a refused one compares
// equal to 2 in the tests below. The program name goes in first because the parser gets a whole
// argv, name included.
snack::ProgramOptions Parsed(std::vector<std::string> args) {
    args.insert(args.begin(), "snacksprint");
    std::vector<char*> argv;
    // The pointers reach into the strings' own buffers, so the insert above has to be finished
    // first: growing the vector moves the strings, and short ones carry their characters with
    // them.
    for (auto& a : args) argv.push_back(a.data());
    snack::ProgramOptions options;
    EXPECT_FALSE(snack::ParseProgramOptions(static_cast<int>(argv.size()), argv.data(), options));
    return options;
}

}  // namespace

TEST(ProgramOptions, PlayIsSeededAnewUnlessASeedIsGiven) {
    snack::ProgramOptions given = Parsed({"--seed", "7"});
    snack::SeedForPlay(given);
    EXPECT_EQ(given.seed, 7u);

    EXPECT_EQ(Parsed({}).seed, 0u) << "runs that are not play keep the fixed seed";
    std::set<uint32_t> seeds;
    // Only four equal draws fail the check below; two starts that happen to share a seed still
    // leave more than one value in the set.
    for (int i = 0; i < 4; ++i) {
        snack::ProgramOptions fresh = Parsed({});
        snack::SeedForPlay(fresh);
        EXPECT_TRUE(fresh.seedGiven);
        seeds.insert(fresh.seed);
    }
    EXPECT_GT(seeds.size(), 1u) << "four starts drew the same seed";
}

TEST(ProgramOptions, SafeAreaTakesFourWholeInsetsThatLeaveRoom) {
    EXPECT_EQ(Parsed({}).safeArea, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Parsed({"--size", "1170x2532", "--safe-area", "0,132,0,102"}).safeArea,
              (std::array<int, 4>{0, 132, 0, 102}));
    // Called directly, the parser sees only the text and no screen size, so an inset of 8192 is
    // taken here, although on a command line the insets must also leave room.
    EXPECT_EQ(snack::ParseSafeArea("8192,0,0,7"), (std::array<int, 4>{8192, 0, 0, 7}));

    struct Bad {
        const char* name;
        std::vector<std::string> args;
    };
    // The wrapping number is 2^32 + 10, which would come out as a harmless 10 if cut to 32 bits.
    // The two "no room" cases use up the size exactly: 270 + 270 = 540 across, and 900 + 60 = 960
    // down with no --size given.
    const Bad bad[] = {
        {"three insets", {"--safe-area", "0,10,0"}},
        {"five insets", {"--safe-area", "0,10,0,10,0"}},
        {"an empty inset", {"--safe-area", "0,,0,10"}},
        {"a trailing comma", {"--safe-area", "0,10,0,10,"}},
        {"a negative inset", {"--safe-area", "0,-10,0,10"}},
        {"a signed inset", {"--safe-area", "+0,10,0,10"}},
        {"spaces", {"--safe-area", "0, 10,0,10"}},
        {"a fraction", {"--safe-area", "0,10.5,0,10"}},
        {"a number that wraps round", {"--safe-area", "0,4294967306,0,10"}},
        {"beyond any screen", {"--safe-area", "0,9000,0,10"}},
        {"nothing", {"--safe-area", ""}},
        {"no room left across", {"--size", "540x960", "--safe-area", "270,0,270,0"}},
        {"no room left down", {"--safe-area", "0,900,0,60"}},
    };
    for (const Bad& b : bad) {
        std::vector<std::string> args = b.args;
        args.insert(args.begin(), "snacksprint");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        snack::ProgramOptions options;
        EXPECT_EQ(snack::ParseProgramOptions(static_cast<int>(argv.size()), argv.data(), options), 2) << b.name;
    }
}
