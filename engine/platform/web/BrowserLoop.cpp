#include "engine/platform/web/BrowserLoop.h"

#include <emscripten.h>

#include <memory>

namespace engine {
namespace {

void Step(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if (!(*frame)()) {
        emscripten_cancel_main_loop();
        delete frame;
    }
}

}  // namespace

void RunBrowserLoop(std::function<bool()> frame) {
    // 0 fps: requestAnimationFrame, the display's own rate; no simulated infinite loop, so main returns.
    emscripten_set_main_loop_arg(Step, new std::function<bool()>(std::move(frame)), 0, 0);
}

void CountDrawnFrame() {
    EM_ASM({
        Module.snackFrames = (Module.snackFrames || 0) + 1;
        if (Module.snackFrames === 1) Module.snackFirstFrameMs = performance.now();
    });
}

}  // namespace engine
