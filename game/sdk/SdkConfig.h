#pragma once
// SdkConfig: the SDKs' settings as a data asset (assets/Config/Sdk.json). Application ids only: no keys or
// secrets live in the game.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

class SdkConfig : public engine::Asset {
    ENGINE_COMPONENT(SdkConfig)
public:
    static void Describe(engine::Fields& f);

    std::string socialAppId;
    bool socialFailInit = false;  // the social service reports a failed initialisation (to try that path)
    std::string attributionAppId;
    std::string analyticsFile = "analytics.jsonl";  // events file in SdkSettings::dataFolder

    // The asset at SdkSettings::configPath; the defaults above (with the loader's error) when it cannot be read.
    static std::shared_ptr<const SdkConfig> Load();
};
