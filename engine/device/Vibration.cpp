/*
 * Clamps a pattern into a fixed local array and passes it on only if some of it would be felt.
 */
#include "engine/device/Vibration.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

class NullVibration final : public VibrationBackend {
public:
    void Vibrate(std::span<const int> /*pattern*/) override {}
};

NullVibration nullBackend;
VibrationBackend* installed = &nullBackend;

constexpr size_t kMaxEntries = 16;  // more than any pattern a game plays; the rest is dropped

}  // namespace

void Vibration::Play(std::span<const int> pattern) {
    std::array<int, kMaxEntries> clamped{};
    const size_t n = std::min(pattern.size(), kMaxEntries);
    bool felt = false;
    for (size_t i = 0; i < n; ++i) {
        clamped[i] = std::clamp(pattern[i], 0, kMaxMilliseconds);
        // Even entries are on times: {0, 200, 0} is dropped, while {-5, 200, 1500} goes out as {0,
        // 200, 1000}.
        if (i % 2 == 0 && clamped[i] > 0) felt = true;
    }
    // The span views a local array, so it is valid only during this call.
    if (felt) installed->Vibrate(std::span<const int>(clamped.data(), n));
}

void Vibration::SetBackend(VibrationBackend* backend) { installed = backend ? backend : &nullBackend; }

VibrationBackend& Vibration::Backend() { return *installed; }

}  // namespace engine
