#include "game/sdk/LocalAnalyticsSdk.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "game/sdk/SdkConfig.h"
#include "game/sdk/SdkSettings.h"

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined: return "Undefined";
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Undefined";
}

void LocalAnalyticsSdk::Initialize() {
    const auto config = SdkConfig::Load();
    const std::string& wanted = config->analyticsFile;
    if (engine::Resources::IsSafePath(wanted) && std::filesystem::path(wanted).has_filename())
        fileName_ = wanted;
    else if (!wanted.empty())
        engine::Log::Error("Analytics: the events file \"" + wanted + "\" named in " + SdkSettings::configPath + ".json" +
                           " is not a file name inside the data folder; writing to \"" + fileName_ + "\" instead");
    initialized_ = true;
}

void LocalAnalyticsSdk::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::ordered_json line;
    line["status"] = std::string(ProgressionStatusName(status));
    line["event"] = std::string(progression);
    line["time"] = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    std::string text = line.dump();

    if (!SdkSettings::dataFolder.empty()) {
        const std::filesystem::path folder(SdkSettings::dataFolder);
        const std::filesystem::path file = folder / fileName_;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        errno = 0;
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (out) out << text << '\n';
        if (out) out.flush();
        if (!out && !reportedWriteError_) {
            reportedWriteError_ = true;
            const std::string why = errno != 0 ? std::strerror(errno) : "the write failed";
            engine::Log::Error("Analytics: cannot append to \"" + file.string() + "\" (" + why +
                               "); events of this run are kept in memory only");
        }
    }
    if (recent_.size() == kMaxRecent) recent_.erase(recent_.begin());
    recent_.push_back(std::move(text));
}
