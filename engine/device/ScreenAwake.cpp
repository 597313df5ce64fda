/*
 * Remembers the last wish and forwards only changes of it to the installed backend.
 */
#include "engine/device/ScreenAwake.h"

namespace engine {
namespace {

class NullScreenAwake final : public ScreenAwakeBackend {
public:
    void KeepOn(bool /*on*/) override {}
};

NullScreenAwake nullBackend;
ScreenAwakeBackend* installed = &nullBackend;
bool keptOn = false;

}  // namespace

void ScreenAwake::Keep(bool on) {
    if (on == keptOn) return;
    keptOn = on;
    installed->KeepOn(on);
}

bool ScreenAwake::kept() { return keptOn; }

void ScreenAwake::SetBackend(ScreenAwakeBackend* backend) {
    installed = backend ? backend : &nullBackend;
    // Keep drops repeated wishes, so a new backend would otherwise miss one already made.
    if (keptOn) installed->KeepOn(true);
}

}  // namespace engine
