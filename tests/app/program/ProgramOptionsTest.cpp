// A person's game is seeded anew on each start unless --seed is given; everything else keeps the fixed seed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"

namespace {

// Parses command lines into options and checks which seed they end up with. Parsed fails the test
// if the parser returns a status to exit with.
snack::ProgramOptions Parsed(std::vector<std::string> args) {
    args.insert(args.begin(), "snacksprint");
    std::vector<char*> argv;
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

    // Without SeedForPlay the seed stays at 0.
    EXPECT_EQ(Parsed({}).seed, 0u) << "runs that are not play keep the fixed seed";
    std::set<uint32_t> seeds;
    for (int i = 0; i < 4; ++i) {
        snack::ProgramOptions fresh = Parsed({});
        snack::SeedForPlay(fresh);
        EXPECT_TRUE(fresh.seedGiven);
        seeds.insert(fresh.seed);
    }
    // Random draws may repeat, so the four need not all differ; the test fails only if all four
    // are equal.
    EXPECT_GT(seeds.size(), 1u) << "four starts drew the same seed";
}
