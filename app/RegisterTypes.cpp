#include "app/RegisterTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene3d/Scene3dTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "view/ViewTypes.h"

namespace snack {

void RegisterAllTypes() {
    engine::RegisterPhysicsTypes();
    engine::RegisterScene3dTypes();
    engine::RegisterUiTypes();
    RegisterViewTypes();
    RegisterGameTypes();
}

}  // namespace snack
