/*
 * Turns its object every frame, scaled by frame time: 0.02 seconds give 1 degree.
 */
#include "game/race/ItemRotate.h"

#include "engine/core/Describe.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_DEFINE_TYPE(ItemRotate)

void ItemRotate::Describe(engine::Fields&) {}

void ItemRotate::Update() {
    transform()->Rotate(glm::vec3(0.0f, kDegreesPerSecond * engine::Time::deltaTime(), 0.0f));
}
