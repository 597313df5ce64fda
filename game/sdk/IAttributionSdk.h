#pragma once
// The install-attribution service: told once per scene start that the game runs.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Start() = 0;
};
