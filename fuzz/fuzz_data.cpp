// Data files (materials, settings, skins): any bytes either load as an asset of a known type or fail with
// a DataError.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snack::fuzz::Setup();
    static engine::Engine engine(engine::EngineConfig{.assetsRoot = SNACK_FUZZ_ASSETS});
    const std::string& file = snack::fuzz::WriteScratchFile(data, size, ".json");
    try {
        auto asset = engine::ReadAssetFile(file, "Data/Fuzz.json", nullptr);
        if (asset) asset->OnLoaded();
    } catch (const engine::DataError&) {
    }
    return 0;
}
