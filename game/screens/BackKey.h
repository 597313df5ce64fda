#pragma once
// BackKey: Escape (and Android's back key, which arrives as Escape) closes the top-most thing that can be
// closed: the skin store, the buy panel, the in-run result panel (as its back button does), the privacy
// page or the settings drop-down. At the begin panel with nothing open over it it leaves the game. It does
// nothing while a countdown or a race runs, nor over the level-complete, fail and prize panels, which
// have no way back.
#include "engine/core/Component.h"

class BackKey : public engine::Component {
    ENGINE_COMPONENT(BackKey)
public:
    static void Describe(engine::Fields& f);

    void Update() override;
    // One press of back; true when it closed something or ended the game.
    bool GoBack();
};
