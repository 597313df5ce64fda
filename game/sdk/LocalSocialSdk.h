#pragma once
// LocalSocialSdk: a social-network service that keeps its state on this machine. Initialising reads the
// settings; with "socialFailInit" set it fails (and stays uninitialised), so the game's failure path can be
// run. The completion callback runs before Init returns.
#include <string>

#include "game/sdk/ISocialSdk.h"

class LocalSocialSdk final : public ISocialSdk {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;

    int ActivationCount() const { return activations_; }
    const std::string& AppId() const { return appId_; }

private:
    bool initialized_ = false;
    int activations_ = 0;
    std::string appId_;
};
