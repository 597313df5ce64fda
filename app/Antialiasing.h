#pragma once
// Multisampled anti-aliasing of the drawn picture: `--msaa 0|2|4` chooses it and saves the choice in the
// preferences store ("GraphicsMsaa"); without either, the program picks what holds 60 frames per second
// where it runs: none on a software rasteriser (every sample is paid for in fill rate, which is what
// limits such a rasteriser), 4x on a GPU; none in a browser, which names no renderer (every page's
// WebGL reports itself alike, software or not) and resolves a multisampled canvas again on every frame
// before compositing it, while a phone's small pixels show little of the stairs.
#include <string_view>

namespace engine {
class IPreferences;
}

namespace snack {

inline constexpr const char* kMsaaPreference = "GraphicsMsaa";

// The saved choice (0, 2 or 4), or -1 when there is none (or the saved value is not one of those).
int SavedMsaa(const engine::IPreferences& prefs);
// What the machine drawing through `glRenderer` (the GL_RENDERER string) holds 60 fps with.
int DefaultMsaa(std::string_view glRenderer);

}  // namespace snack
