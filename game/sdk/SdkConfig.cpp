/*
 * Describes the settings fields to the engine by name and loads the asset that fills them. Load
 * never returns null, so callers read the fields without a check.
 */
#include "game/sdk/SdkConfig.h"

#include "engine/core/Describe.h"
#include "engine/core/Resources.h"
#include "game/sdk/SdkSettings.h"

ENGINE_DEFINE_TYPE(SdkConfig)

void SdkConfig::Describe(engine::Fields& f) {
    f.Field("socialAppId", &SdkConfig::socialAppId);
    f.Field("socialFailInit", &SdkConfig::socialFailInit);
    f.Field("attributionAppId", &SdkConfig::attributionAppId);
    f.Field("analyticsFile", &SdkConfig::analyticsFile);
}

std::shared_ptr<const SdkConfig> SdkConfig::Load() {
    auto asset = engine::Resources::LoadAssetOfType(SdkSettings::configPath, &engine::TypeRegistry::Get<SdkConfig>());
    // The cast gives null for a missing asset and for one of another type; both fall through to a
    // default-constructed config.
    if (auto config = std::dynamic_pointer_cast<const SdkConfig>(asset)) return config;
    return std::make_shared<const SdkConfig>();
}
