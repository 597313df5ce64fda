#include "game/sdk/LocalAnalyticsSdk.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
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
    if (!config->analyticsFile.empty()) fileName_ = config->analyticsFile;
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
        std::filesystem::create_directories(folder, ec);
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (out) out << text << '\n';
        if (!out) engine::Log::Error("Analytics: cannot append to \"" + file.string() + "\"");
    }
    if (recent_.size() == kMaxRecent) recent_.erase(recent_.begin());
    recent_.push_back(std::move(text));
}
