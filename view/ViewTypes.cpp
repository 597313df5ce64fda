/*
 * Requests the connector and both configuration types from the registry; call it before loading
 * data that names them.
 */
#include "view/ViewTypes.h"

#include "engine/core/TypeRegistry.h"
#include "view/VL_ModuleConnector.h"
#include "view/VL_Resource_ViewConfig.h"
#include "view/VL_ViewConfig.h"

void RegisterViewTypes() {
    engine::TypeRegistry::Get<VL_ModuleConnector>();
    engine::TypeRegistry::Get<VL_ViewConfig>();
    engine::TypeRegistry::Get<VL_Resource_ViewConfig>();
}
