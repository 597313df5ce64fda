#pragma once
// LocalAnalyticsSdk: an analytics service that keeps events on this machine. Each progression event is
// one JSON line, {"status":"Start","event":"StartGame","time":1767139200}, appended to the events file
// (SdkConfig::analyticsFile) in SdkSettings::dataFolder, and kept in memory (the latest kMaxRecent).
// The file name must stay inside the data folder (no absolute path, no ".."); another is refused with
// an error and the default name is used.
//
// An event asks nothing of the heap once the service is made (it may come in the middle of a race): the
// lines are written into the ring's kept slots and the file's path is built again only when the data folder changes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/LineRing.h"
#include "game/sdk/IAnalyticsSdk.h"

class LocalAnalyticsSdk final : public IAnalyticsSdk {
public:
    static constexpr size_t kMaxRecent = 64;

    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;
    // Removes the events file and the events kept in memory; later events start a new file.
    void EraseRecordedEvents() override;

    bool IsInitialized() const { return initialized_; }
    // The latest events as written, oldest first.
    std::vector<std::string> RecentLines() const;

private:
    void Append(const std::string& line);
    const std::string& FilePath();

    bool initialized_ = false;
    std::string fileName_ = "analytics.jsonl";
    bool reportedWriteError_ = false;  // an unwritable file is reported once, not on every event
    engine::LineRing<kMaxRecent> recent_;  // the latest lines as written
    // The events file for pathFolder_/pathName_, made when either changes.
    std::string pathFolder_, pathName_, path_;
};
