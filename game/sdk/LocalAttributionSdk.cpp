/*
 * Reads the attribution app id from the settings at each start and counts every start, even one
 * without an id.
 */
#include "game/sdk/LocalAttributionSdk.h"

#include "engine/base/Log.h"
#include "game/sdk/SdkConfig.h"

void LocalAttributionSdk::Start() {
    appId_ = SdkConfig::Load()->attributionAppId;
    if (appId_.empty()) engine::Log::Warning("Attribution: the SDK settings name no attributionAppId");
    ++starts_;
}
