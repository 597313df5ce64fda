// Objects destroyed at exit, after every function-local static of the engine has gone: a tree held by a
// global whose destructor was registered before the first object was made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"

namespace {
// Constant-initialised, so its destructor is registered at start-up, before any object exists; it runs
// after the statics made later are destroyed.
std::unique_ptr<engine::ObjectContainer> keptUntilExit;
}  // namespace

TEST(ExitOrder, ObjectsHeldByAGlobalAreDestroyedSafelyAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no object has been made yet
    EXPECT_EXIT(
        {
            keptUntilExit = engine::ReadTemplateText(
                R"({"name": "Root", "children": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}]})",
                "Prefabs/Kept.json");
            std::exit(keptUntilExit ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}
