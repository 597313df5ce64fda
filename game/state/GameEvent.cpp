/*
 * Defines GameEvent's engine type and leaves its description to the singleton base.
 */
#include "game/state/GameEvent.h"

#include "engine/core/Describe.h"

ENGINE_DEFINE_TYPE(GameEvent)

void GameEvent::Describe(engine::Fields& f) { DescribeSingleton(f); }
