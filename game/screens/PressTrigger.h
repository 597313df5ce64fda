#pragma once
// PressTrigger: runs its stored listeners the moment a press begins on its object, not at the release, so
// a "tap anywhere to start" control starts at once and the finger that pressed it can drag on. The
// listeners are stored in data like a button's:
//     "pressListeners": [{"target": {"ref": "", "component": "ViewBeginPanel"}, "method": "OnClickStartBtn"}]
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

class PressTrigger : public engine::Component, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(PressTrigger)
public:
    static void Describe(engine::Fields& f);

    std::vector<engine::ClickListener> pressListeners;

    void OnPointerDown(const engine::PointerEventData& e) override;
};
