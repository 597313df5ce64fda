#pragma once
// A vibration backend that keeps every pattern it is asked to play; installed for its lifetime.
#include <span>
#include <vector>

#include "engine/device/Vibration.h"

namespace testing_support {

class RecordingVibration final : public engine::VibrationBackend {
public:
    RecordingVibration() { engine::Vibration::SetBackend(this); }
    ~RecordingVibration() override { engine::Vibration::SetBackend(nullptr); }
    RecordingVibration(const RecordingVibration&) = delete;
    RecordingVibration& operator=(const RecordingVibration&) = delete;

    void Vibrate(std::span<const int> pattern) override { played.emplace_back(pattern.begin(), pattern.end()); }

    std::vector<std::vector<int>> played;
};

}  // namespace testing_support
