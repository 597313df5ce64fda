/*
 * Copies the pattern from the wasm heap into a JavaScript array for navigator.vibrate.
 */
#include "engine/platform/web/WebVibration.h"

#include <emscripten.h>

namespace engine {
namespace {

// HEAP32 is indexed in 4-byte units, hence the shift: byte address 4096 is index 1024.
EM_JS(void, snack_vibrate, (const int* pattern, int count), {
    if (!navigator.vibrate) return;
    const ms = [];
    for (let i = 0; i < count; i++) ms.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});

}  // namespace

void WebVibration::Vibrate(std::span<const int> pattern) {
    snack_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace engine
