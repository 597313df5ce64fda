/*
 * Keeps one slot per service, pairing an optional installed pointer with a local backend built on
 * demand. The getter and setter of a service share its slot, so a newly installed service is
 * returned from the next getter call on, while references handed out earlier still refer to the
 * previous one.
 */
#include "game/sdk/Sdk.h"

#include "game/sdk/LocalAnalyticsSdk.h"
#include "game/sdk/LocalAttributionSdk.h"
#include "game/sdk/LocalSocialSdk.h"

namespace {

// `local` belongs to the template instantiation and is not built while a service is installed.
// Once built, it keeps its state through an install and a later reset to nullptr.
template <class Interface, class Local>
struct Slot {
    Interface* installed = nullptr;
    Interface& Get() {
        if (installed) return *installed;
        static Local local;
        return local;
    }
};

Slot<IAnalyticsSdk, LocalAnalyticsSdk>& AnalyticsSlot() {
    static Slot<IAnalyticsSdk, LocalAnalyticsSdk> slot;
    return slot;
}
Slot<IAttributionSdk, LocalAttributionSdk>& AttributionSlot() {
    static Slot<IAttributionSdk, LocalAttributionSdk> slot;
    return slot;
}
Slot<ISocialSdk, LocalSocialSdk>& SocialSlot() {
    static Slot<ISocialSdk, LocalSocialSdk> slot;
    return slot;
}

}  // namespace

IAnalyticsSdk& Sdk::Analytics() { return AnalyticsSlot().Get(); }
IAttributionSdk& Sdk::Attribution() { return AttributionSlot().Get(); }
ISocialSdk& Sdk::Social() { return SocialSlot().Get(); }

void Sdk::SetAnalytics(IAnalyticsSdk* service) { AnalyticsSlot().installed = service; }
void Sdk::SetAttribution(IAttributionSdk* service) { AttributionSlot().installed = service; }
void Sdk::SetSocial(ISocialSdk* service) { SocialSlot().installed = service; }
