// The browser's entry: the same game as the desktop window, with the page's frame loop, the packed
// assets and fonts, and progress kept in the page's storage.
#include <array>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "engine/audio/AudioMixer.h"
#include "engine/device/ScreenAwake.h"
#include "engine/device/Vibration.h"
#include "engine/platform/web/BrowserLoop.h"
#include "engine/platform/web/WebScreenAwake.h"
#include "engine/platform/web/WebVibration.h"

// What the game's sound has mixed so far, for the page (the browser test asks): the blocks the browser's
// audio has pulled, and the loudest sample of the last one. Zero while the audio waits for a touch.
extern "C" EMSCRIPTEN_KEEPALIVE double snack_audio_blocks_mixed() {
    const engine::AudioMixer* mixer = engine::AudioMixer::Current();
    return mixer ? static_cast<double>(mixer->blocksMixed()) : 0.0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double snack_audio_peak() {
    const engine::AudioMixer* mixer = engine::AudioMixer::Current();
    return mixer ? mixer->lastPeak() : 0.0;
}

// The page's safe-area insets, env(safe-area-inset-*) (real because the page's viewport says
// viewport-fit=cover), in the canvas's pixels: left, top, right, bottom. A hidden element padded by them
// reads them, made on the first call.
EM_JS(void, snack_read_safe_area, (int* out), {
    var probe = Module.snackSafeAreaProbe;
    if (!probe) {
        probe = document.createElement('div');
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
            'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
            'env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
        Module.snackSafeAreaProbe = probe;
    }
    var style = getComputedStyle(probe);
    var canvas = Module.canvas;
    var ratio = canvas && canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : (window.devicePixelRatio || 1);
    var sides = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom];
    for (var i = 0; i < 4; i++) HEAP32[(out >> 2) + i] = Math.round((parseFloat(sides[i]) || 0) * ratio);
});

namespace {

// Follows the page's insets as the phone turns: read every few frames (a style read of one element).
void FollowSafeArea(snack::GameRuntime& runtime, int frame) {
    constexpr int kEveryFrames = 10;
    if (frame % kEveryFrames != 0) return;
    std::array<int, 4> insets{};
    snack_read_safe_area(insets.data());
    runtime.SetSafeArea(insets);
}

}  // namespace

int main() {
    snack::ProgramOptions options;
    options.assets = "/assets";  // packed into snacksprint.data at build time
    options.fontDir = "/fonts";
    options.dataDir = "/data";  // the log and analytics; progress lives in the browser's storage
    snack::SeedForPlay(options);  // a fresh seed per page load, as in a desktop window
    // The canvas's size on the page; the window follows it (and the device's pixel ratio) from here on.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth >= 16 && cssHeight >= 16) {
        options.width = static_cast<int>(cssWidth);
        options.height = static_cast<int>(cssHeight);
    }
    static engine::WebVibration vibration;  // the page's, for as long as the page lives
    engine::Vibration::SetBackend(&vibration);
    static engine::WebScreenAwake screen;
    engine::ScreenAwake::SetBackend(&screen);
    // Lives as long as the page: main returns while the browser keeps calling the frame.
    auto* runtime = new snack::GameRuntime(options);
    if (!runtime->OpenWindow()) {
        EM_ASM({ Module.snackFailed = true; });
        return 1;
    }
    // A hidden page (another app in front, the screen locked) pauses the game as a window that loses
    // focus does; the time away is not played when it is shown again.
    emscripten_set_visibilitychange_callback(
        runtime, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* game) -> EM_BOOL {
            static_cast<snack::GameRuntime*>(game)->SetFocus(!e->hidden);
            return false;
        });
    if (emscripten_run_script_int("document.hidden ? 1 : 0")) runtime->SetFocus(false);
    engine::RunBrowserLoop([runtime, frame = 0]() mutable {
        FollowSafeArea(*runtime, frame++);
        if (!runtime->LoopFrame()) return false;
        engine::CountDrawnFrame();
        return true;
    });
    return 0;
}
