/*
 * Checks a stored sample count and picks a default by searching the renderer's name for known
 * software rasterisers.
 */
#include "app/Antialiasing.h"

#include <string>

#include "engine/prefs/IPreferences.h"

namespace snack {

int SavedMsaa(const engine::IPreferences& prefs) {
    const int saved = prefs.GetInt(kMsaaPreference, -1);
    // A stored 8 comes back as -1, so callers use the default.
    return saved == 0 || saved == 2 || saved == 4 ? saved : -1;
}

int DefaultMsaa(std::string_view glRenderer) {
#ifdef __EMSCRIPTEN__
    (void)glRenderer;
    return 0;
#endif
    for (const std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (glRenderer.find(software) != std::string_view::npos) return 0;
    return 4;
}

}  // namespace snack
