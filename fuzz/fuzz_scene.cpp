// Scene files: any bytes either build an inert object tree or fail with a DataError.
#include <memory>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snack::fuzz::Setup();
    // Templates named by the scene come from the game's own assets.
    static engine::Engine engine(engine::EngineConfig{.assetsRoot = SNACK_FUZZ_ASSETS});
    try {
        auto scene = engine::ReadSceneText(std::string(reinterpret_cast<const char*>(data), size), "Scenes/Fuzz.json");
    } catch (const engine::DataError&) {
    }
    return 0;
}
