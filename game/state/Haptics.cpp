#include "game/state/Haptics.h"

#include <array>
#include <numeric>

#include "engine/core/Time.h"
#include "engine/device/Vibration.h"
#include "game/state/GameData.h"

namespace {

constexpr int kPurchase[] = {35};
constexpr int kCountdownTap[] = {12};  // short: taps come several a second
constexpr int kWallBurst[] = {60};
constexpr int kReward[] = {40, 60, 90};

constexpr size_t kCues = 4;
std::array<double, kCues> lastFelt{-1.0, -1.0, -1.0, -1.0};

}  // namespace

std::span<const int> Haptics::Pattern(HapticCue cue) {
    switch (cue) {
        case HapticCue::Purchase: return kPurchase;
        case HapticCue::CountdownTap: return kCountdownTap;
        case HapticCue::WallBurst: return kWallBurst;
        case HapticCue::Reward: return kReward;
    }
    return kPurchase;
}

void Haptics::Feel(HapticCue cue) {
    if (!GameData::VibrateIsOn()) return;
    const std::span<const int> pattern = Pattern(cue);
    const double seconds = std::accumulate(pattern.begin(), pattern.end(), 0) / 1000.0;
    const double now = engine::Time::time();
    double& last = lastFelt[static_cast<size_t>(cue)];
    // A clock that went back belongs to a new engine: what was felt in the old one no longer counts.
    if (last >= 0.0 && now >= last && now - last < seconds) return;
    last = now;
    engine::Vibration::Play(pattern);
}
