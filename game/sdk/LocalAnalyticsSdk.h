#pragma once
// LocalAnalyticsSdk: an analytics service that keeps events on this machine. Each progression event is
// one JSON line, {"status": "Start", "event": "StartGame", "time": 1767139200}, appended to the events file
// (SdkConfig::analyticsFile) in SdkSettings::dataFolder, and kept in memory (the latest kMaxRecent).
// The file name must stay inside the data folder (no absolute path, no ".."); another is refused with
// an error and the default name is used.
#include <string>
#include <vector>

#include "game/sdk/IAnalyticsSdk.h"

class LocalAnalyticsSdk final : public IAnalyticsSdk {
public:
    static constexpr size_t kMaxRecent = 64;

    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;

    bool IsInitialized() const { return initialized_; }
    // The latest events as written, oldest first.
    const std::vector<std::string>& RecentLines() const { return recent_; }

private:
    bool initialized_ = false;
    std::string fileName_ = "analytics.jsonl";
    bool reportedWriteError_ = false;  // an unwritable file is reported once, not on every event
    std::vector<std::string> recent_;
};
