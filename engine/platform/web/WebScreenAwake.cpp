/*
 * Keeps the wake lock's state in one object on Module, made by the first call. The browser grants
 * a lock asynchronously, so a grant is checked against the latest wish when it arrives and
 * released at once if no longer wanted.
 */
#include "engine/platform/web/WebScreenAwake.h"

#include <emscripten.h>

namespace engine {
namespace {

EM_JS(void, snack_keep_screen_on, (int on), {
    let s = Module.snackScreenAwake;
    if (!s) {
        s = Module.snackScreenAwake = {wanted: false, held: false, lock: null, asking: false};
        // Returns early while a lock is held or a request is pending, so repeated calls do not
        // pile up locks.
        s.ask = () => {
            if (!s.wanted || s.lock || s.asking || document.hidden || !navigator.wakeLock) return;
            s.asking = true;
            navigator.wakeLock.request('screen').then((lock) => {
                s.asking = false;
                if (!s.wanted) return lock.release();
                s.lock = lock;
                s.held = true;
                lock.addEventListener('release', () => {
                    if (s.lock !== lock) return;
                    s.lock = null;
                    s.held = false;
                });
            }, () => { s.asking = false; });
        };
        document.addEventListener('visibilitychange', () => s.ask());
    }
    s.wanted = !!on;
    if (s.wanted) {
        s.ask();
    } else if (s.lock) {
        const lock = s.lock;
        // Cleared before release(), so the release listener sees a different s.lock and leaves the
        // state alone.
        s.lock = null;
        s.held = false;
        lock.release();
    }
});

}  // namespace

void WebScreenAwake::KeepOn(bool on) { snack_keep_screen_on(on ? 1 : 0); }

}  // namespace engine
