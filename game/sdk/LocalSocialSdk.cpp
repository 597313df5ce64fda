/*
 * Keeps the social service's state in memory: ActivateApp counts only after a successful Init, and
 * a failed Init can be repeated, which reads the settings again.
 */
#include "game/sdk/LocalSocialSdk.h"

#include "engine/base/Log.h"
#include "game/sdk/SdkConfig.h"

void LocalSocialSdk::Init(std::function<void()> onInitComplete) {
    if (!initialized_) {
        const auto config = SdkConfig::Load();
        appId_ = config->socialAppId;
        initialized_ = !config->socialFailInit && !appId_.empty();
        if (appId_.empty()) engine::Log::Warning("Social: the SDK settings name no socialAppId");
    }
    // Runs after success, after failure and when nothing was left to do, so the callback has to
    // ask IsInitialized for the outcome.
    if (onInitComplete) onInitComplete();
}

void LocalSocialSdk::ActivateApp() {
    if (!initialized_) {
        engine::Log::Warning("Social: app activation before the SDK was initialised is ignored");
        return;
    }
    ++activations_;
}
