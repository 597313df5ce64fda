// What the browser test asks the running game, as a scenario would: where an object is on the screen and
// whether it is active, what a text reads, and where the character stands. The page reads the answers
// from the wasm memory (HEAPF64) right after each call.
#include <emscripten.h>

#include <string>

#include "app/scenario/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace {

double answer[5];

}  // namespace

// {0: no such object, 1: inactive, 2: active; x, y; world x, z}: its middle in canvas pixels, y up (a UI
// element's rectangle, a scene object's place through the main camera), and where it stands on the ground.
extern "C" EMSCRIPTEN_KEEPALIVE const double* snack_probe_object(const char* path) {
    answer[0] = answer[1] = answer[2] = answer[3] = answer[4] = 0.0;
    engine::GameObject* o = snack::ScenarioRunner::FindPath(path);
    if (!o) return answer;
    answer[0] = o->activeInHierarchy() ? 2.0 : 1.0;
    answer[3] = o->transform()->position().x;
    answer[4] = o->transform()->position().z;
    if (o->transform()->isRect()) {
        const glm::vec2 c = static_cast<engine::RectTransform*>(o->transform())->worldRect().center();
        answer[1] = c.x;
        answer[2] = c.y;
    } else if (engine::Camera* cam = engine::Camera::main()) {
        const glm::vec3 s = cam->WorldToScreenPoint(o->transform()->position());
        answer[1] = s.x;
        answer[2] = s.y;
    }
    return answer;
}

// The text of the object's Text or WorldText component, or an empty string; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snack_probe_text(const char* path) {
    static std::string text;
    text.clear();
    if (engine::GameObject* o = snack::ScenarioRunner::FindPath(path))
        if (auto* t = o->GetComponent<engine::Text>())
            text = t->text();
        else if (auto* w = o->GetComponent<engine::WorldText>())
            text = w->text();
    return text.c_str();
}

// {1 when there is a character, x, y, z}: the position of the active object tagged "Player".
extern "C" EMSCRIPTEN_KEEPALIVE const double* snack_probe_player() {
    answer[0] = answer[1] = answer[2] = answer[3] = 0.0;
    if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) {
        const glm::vec3 at = p->transform()->position();
        answer[0] = 1.0;
        answer[1] = at.x;
        answer[2] = at.y;
        answer[3] = at.z;
    }
    return answer;
}

// Seconds of game time so far: it stands still while the game is paused.
extern "C" EMSCRIPTEN_KEEPALIVE double snack_game_time() {
    return engine::Engine::TryGet() ? engine::Time::time() : 0.0;
}
