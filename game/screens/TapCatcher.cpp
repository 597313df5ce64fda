/*
 * Registers TapCatcher with the engine; it has no fields to describe.
 */
#include "game/screens/TapCatcher.h"

#include "engine/core/Describe.h"

ENGINE_DEFINE_TYPE(TapCatcher)

void TapCatcher::Describe(engine::Fields& /*f*/) {}
