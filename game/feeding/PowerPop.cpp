/*
 * Shows a purchase's power over the runner as one timed sequence that ends by hiding its own
 * object. Show sets the text and place, then replaces a routine still running with a new Play,
 * which resets scale and opacity before it animates.
 */
#include "game/feeding/PowerPop.h"

#include <string>

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"

ENGINE_DEFINE_TYPE(PowerPop)

void PowerPop::Describe(engine::Fields& f) { f.Field("label", &PowerPop::label); }

std::string PowerPop::TextFor(int power) { return "+" + std::to_string(power) + " <sprite=0> a tap"; }

void PowerPop::Show(int power) {
    if (engine::Text* text = label.Get()) text->SetText(TextFor(power));
    engine::GameObject* runner = engine::GameObject::FindWithTag("Player");
    engine::Camera* camera = engine::Camera::main();
    if (runner && camera) {
        const glm::vec3 head = runner->transform()->position() + glm::vec3(0.0f, kAboveRunner, 0.0f);
        const glm::vec3 screen = camera->WorldToScreenPoint(head);
        transform()->SetPosition(glm::vec3(screen.x, screen.y, transform()->position().z));
    }
    gameObject()->SetActive(true);
    StopRoutine(playing_);
    playing_ = StartRoutine(Play());
}

void PowerPop::OnDisable() { StopRoutine(playing_); }

engine::Routine PowerPop::Play() {
    engine::Transform* t = transform();
    // Stopping the old routine does not stop the tweens it started, so they are ended here before
    // they can fight the new ones.
    engine::Tween::KillAll(gameObject());
    if (engine::Text* text = label.Get()) {
        engine::Tween::KillAll(text->gameObject());
        text->SetAlpha(1.0f);
    }
    // The rise is measured from here, so Show has to place the object before it starts this
    // routine.
    const glm::vec3 from = t->position();
    t->SetLocalScale(glm::vec3(0.0f));
    engine::Tween::Scale(t, 1.15f, kGrowSeconds);
    engine::Tween::Move(t, from + glm::vec3(0.0f, kRise, 0.0f), kRiseSeconds).SetEase(engine::Ease::OutQuad);
    co_await engine::Seconds{kGrowSeconds};
    engine::Tween::Scale(t, 1.0f, kSettleSeconds);
    // Waits 1.1 - 0.15 - 0.35 = 0.6 s, so the fade starts at 0.75 s and ends together with the
    // rise.
    co_await engine::Seconds{kRiseSeconds - kGrowSeconds - kFadeSeconds};
    if (engine::Text* text = label.Get()) engine::UiTween::Fade(text, 0.0f, kFadeSeconds);
    co_await engine::Seconds{kFadeSeconds};
    gameObject()->SetActive(false);
}
