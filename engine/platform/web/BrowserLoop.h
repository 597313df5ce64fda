#pragma once
// The browser owns the frame loop: each animation frame calls back into the game, and main() returns
// while the page keeps running. Browser builds only.
#include <functional>

namespace engine {

// Calls `frame` on every animation frame until it returns false. Returns at once.
void RunBrowserLoop(std::function<bool()> frame);

// Counts a drawn frame for the page (Module.snackFrames, and Module.snackFirstFrameMs, the page's clock
// at the first one), which the browser test reads to measure start-up time and frame rate.
void CountDrawnFrame();

}  // namespace engine
