// The race tests' scenes name the race folder's types; the feeding fixture they build on registers the
// folders below it.
#include <gtest/gtest.h>

#include "game/race/RaceTypes.h"

namespace {

class RaceTypes : public ::testing::Environment {
public:
    void SetUp() override { RegisterRaceTypes(); }
};

[[maybe_unused]] ::testing::Environment* const kRaceTypes = ::testing::AddGlobalTestEnvironment(new RaceTypes);

}  // namespace
