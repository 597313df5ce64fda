/*
 * Asks the type registry for each of the module's types in turn and drops the results, so the
 * calls matter only for their side effect; a type added to the module needs its own line here
 * before data files can name it.
 */
#include "engine/scene3d/Scene3dTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/PositionConstraint.h"
#include "engine/scene3d/ProceduralRig.h"
#include "engine/scene3d/TrailRenderer.h"

namespace engine {

void RegisterScene3dTypes() {
    TypeRegistry::Get<Material>();
    TypeRegistry::Get<MeshRenderer>();
    TypeRegistry::Get<Camera>();
    TypeRegistry::Get<Light>();
    TypeRegistry::Get<Animator>();
    TypeRegistry::Get<ProceduralRig>();
    TypeRegistry::Get<ParticleSystem>();
    TypeRegistry::Get<TrailRenderer>();
    TypeRegistry::Get<PositionConstraint>();
}

}  // namespace engine
