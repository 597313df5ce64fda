#pragma once
// ViewPrizePanel: the prize shown on top of the level-complete panel. Its content is all template; its
// collect button (wired in the template) closes it and brings the complete panel's multiplier bar in.
#include "view/VL_AbstractModule.h"

class ViewPrizePanel : public VL_AbstractModule {
    VL_MODULE(ViewPrizePanel)
public:
    static void Describe(engine::Fields& f);

    void OnOpenView(const VL_ViewParams& /*parameters*/) override {}
    void OnCloseView() override {}
    void OnDestroyView() override {}

    // Grants nothing by itself: the reward is the complete panel's bar.
    void OnClickCollectPrizeBtn();
};
