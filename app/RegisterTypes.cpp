#include "app/RegisterTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene3d/Scene3dTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/state/GameIcons.h"
#include "view/ViewTypes.h"
#include "view/demo/ViewDemo.h"

namespace snack {

void RegisterAllTypes() {
    engine::RegisterPhysicsTypes();
    engine::RegisterScene3dTypes();
    engine::RegisterUiTypes();
    RegisterViewTypes();
    RegisterViewDemoTypes();  // so tools can play Scenes/ViewDemo
    RegisterGameTypes();
    RegisterGameIcons();  // before the first draw makes the sprite atlas
}

}  // namespace snack
