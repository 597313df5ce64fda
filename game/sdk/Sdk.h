#pragma once
// Sdk: the three outside services the game talks to. By default each is its local backend, made on first
// use and kept for the whole process (the social service stays initialised across scene loads). Tests and
// other builds install their own; nullptr puts the local backend back. Installed services are not owned.
#include "game/sdk/IAnalyticsSdk.h"
#include "game/sdk/IAttributionSdk.h"
#include "game/sdk/ISocialSdk.h"

class Sdk {
public:
    Sdk() = delete;

    static IAnalyticsSdk& Analytics();
    static IAttributionSdk& Attribution();
    static ISocialSdk& Social();

    static void SetAnalytics(IAnalyticsSdk* service);
    static void SetAttribution(IAttributionSdk* service);
    static void SetSocial(ISocialSdk* service);
};
