#pragma once
// Where the local SDK backends find their settings and keep what they record. The program sets these at
// start-up; tests point them at temporary folders.
#include <string>

class SdkSettings {
public:
    SdkSettings() = delete;

    // Folder for the recorded analytics events ("analytics.jsonl"); empty keeps them in memory only.
    static inline std::string dataFolder;
    // Resource path of the SdkConfig data asset under the assets folder.
    static inline std::string configPath = "Config/Sdk";
};
