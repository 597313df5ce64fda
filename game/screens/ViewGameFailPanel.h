#pragma once
// ViewGameFailPanel: shown when a level is failed. A title and two buttons scale in; Skip counts the
// level as passed without a reward, Retry plays it again. Either way the next scene of the build loads.
#include "engine/base/Ref.h"
#include "engine/routine/Routine.h"
#include "view/VL_AbstractModule.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

class ViewGameFailPanel : public VL_AbstractModule {
    VL_MODULE(ViewGameFailPanel)
public:
    static void Describe(engine::Fields& f);
    static void Bind(VL_BindTable<ViewGameFailPanel>& t);

    void OnOpenView(const VL_ViewParams& parameters) override;
    void OnCloseView() override {}
    void OnInitView() override;
    void OnDestroyView() override {}

    void OnClickSkipBtn();
    void OnClickRetryBtn();

    engine::RectTransform* mTitle = nullptr;  // the panel's own child, alive as long as this module
    engine::Ref<engine::Button> mSkipBtn;
    engine::Ref<engine::Button> mRetryBtn;

private:
    engine::Routine SequenceOpenUI();
};
