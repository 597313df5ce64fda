/*
 * Opening starts a routine that shrinks the title and both buttons to nothing, then grows them
 * back one after another, Retry last. The clicks wired at init end in LevelFlow: Skip advances the
 * level before loading, while Retry loads without touching it.
 */
#include "game/screens/ViewGameFailPanel.h"

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/screens/LevelFlow.h"

ENGINE_DEFINE_TYPE(ViewGameFailPanel)

void ViewGameFailPanel::Describe(engine::Fields& f) { VL_AbstractModule::Describe(f); }

void ViewGameFailPanel::Bind(VL_BindTable<ViewGameFailPanel>& t) {
    VL_BIND_PATH(t, mTitle, "Title");
    VL_BIND_PATH(t, mSkipBtn, "SkipBtn");
    VL_BIND_PATH(t, mRetryBtn, "RetryBtn");
}

void ViewGameFailPanel::OnInitView() {
    if (engine::Button* b = mSkipBtn.Get()) b->onClick.AddListener(this, &ViewGameFailPanel::OnClickSkipBtn);
    if (engine::Button* b = mRetryBtn.Get()) b->onClick.AddListener(this, &ViewGameFailPanel::OnClickRetryBtn);
}

void ViewGameFailPanel::OnOpenView(const VL_ViewParams& /*parameters*/) { StartRoutine(SequenceOpenUI()); }

engine::Routine ViewGameFailPanel::SequenceOpenUI() {
    engine::Transform* skip = mSkipBtn ? mSkipBtn->transform() : nullptr;
    engine::Transform* retry = mRetryBtn ? mRetryBtn->transform() : nullptr;
    // Zero scale comes before the first wait, so a piece whose turn has not come stays invisible.
    for (engine::Transform* t : {static_cast<engine::Transform*>(mTitle), skip, retry})
        if (t) t->SetLocalScale(glm::vec3(0.0f));
    if (mTitle) engine::Tween::Scale(mTitle, 1.0f, 0.3f);
    co_await engine::Seconds{0.4f};
    if (engine::Button* b = mSkipBtn.Get()) engine::Tween::Scale(b->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    // Waits add up: Skip starts growing at 0.4 s and Retry at 0.4 + 2.0 = 2.4 s. Buttons are
    // fetched again after each wait because one may be gone by then.
    co_await engine::Seconds{2.0f};
    if (engine::Button* b = mRetryBtn.Get()) engine::Tween::Scale(b->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

void ViewGameFailPanel::OnClickSkipBtn() { LevelFlow::AdvanceLevelAndLoadNext(); }

void ViewGameFailPanel::OnClickRetryBtn() { LevelFlow::LoadNextScene(); }
