#pragma once
// LocalAttributionSdk: an install-attribution service that only notes, on this machine, that it was started
// for the app id of the settings.
#include <string>

#include "game/sdk/IAttributionSdk.h"

class LocalAttributionSdk final : public IAttributionSdk {
public:
    void Start() override;

    int StartCount() const { return starts_; }
    const std::string& AppId() const { return appId_; }

private:
    int starts_ = 0;
    std::string appId_;
};
