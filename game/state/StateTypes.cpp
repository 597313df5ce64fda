/*
 * Asks the registry for each type once; a type without a line here is not registered by this call.
 */
#include "game/state/StateTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/GameEvent.h"
#include "game/state/GameManager.h"

void RegisterStateTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Get<GameManager>();
    TypeRegistry::Get<GameEvent>();
}
