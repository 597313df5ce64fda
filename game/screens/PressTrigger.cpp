/*
 * Passes a pointer press straight to the stored click listeners; the event's position and other
 * data are not used.
 */
#include "game/screens/PressTrigger.h"

#include "engine/core/Describe.h"

ENGINE_DEFINE_TYPE(PressTrigger)

void PressTrigger::Describe(engine::Fields& f) { f.Field("pressListeners", &PressTrigger::pressListeners); }

void PressTrigger::OnPointerDown(const engine::PointerEventData&) { engine::InvokeClickListeners(pressListeners, this); }
