/*
 * Asks the engine's type registry for both SDK types in one explicit call.
 */
#include "game/sdk/SdkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/sdk/SDKInit.h"
#include "game/sdk/SdkConfig.h"

void RegisterSdkTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Get<SDKInit>();
    TypeRegistry::Get<SdkConfig>();
}
