// The saved "CurFoods" text: any text gives at most the asked number of values, each one written in it.
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/state/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snack::fuzz::Setup();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t limit = size == 0 ? 0 : data[0] % 8;
    if (GameData::ParseCurFoods(text, limit).size() > limit) std::abort();
    (void)GameData::ParseCurFoods(text);
    return 0;
}
