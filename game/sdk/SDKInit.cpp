/*
 * Starts the three services through Sdk, so installed replacements are used in place of the local
 * ones.
 */
#include "game/sdk/SDKInit.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "game/sdk/Sdk.h"

ENGINE_DEFINE_TYPE(SDKInit)

void SDKInit::Describe(engine::Fields&) {}

void SDKInit::Start() {
    ISocialSdk& social = Sdk::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        // The service may answer after this object is gone; the handle then reads empty.
        social.Init([self = engine::Ref<SDKInit>(this)] {
            if (SDKInit* init = self.Get()) init->InitCallback();
        });
    }
    // Attribution and analytics do not wait for the social service's answer.
    Sdk::Attribution().Start();
    Sdk::Analytics().Initialize();
}

void SDKInit::InitCallback() {
    ISocialSdk& social = Sdk::Social();
    // Asked again because the callback also runs after a failed initialisation.
    if (social.IsInitialized())
        social.ActivateApp();
    else
        engine::Log::Info("Failed to Initialize the Social SDK", this);
}
