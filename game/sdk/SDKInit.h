#pragma once
// SDKInit: starts the outside services when its scene starts, in one go: the social service (activation if
// it is already initialised, else initialisation with InitCallback), then attribution, then analytics.
// Any number of scenes may hold one; each start runs all three steps.
#include "engine/core/Component.h"

class SDKInit : public engine::Component {
    ENGINE_COMPONENT(SDKInit)
public:
    static void Describe(engine::Fields& f);

    void Start() override;
    // The end of the social service's initialisation: activation, or one log line when it failed.
    void InitCallback();
};
