/*
 * Answers a component's name, tag and transform through its game object, with a neutral result
 * while it has none, and passes enabling and disabling on to the engine.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    if (Engine* e = Engine::TryGet()) {
        // A listed component must leave the update list before its memory goes.
        if (state_.listed) e->UnlistForUpdate(this);
    }
}

const std::string& Component::name() const {
    // Static because the name is returned by reference.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::typeName() const { return type().name; }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so on an inactive object isActiveAndEnabled reflects it once the
    // object becomes active.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || state_.destroyPending) return;
    Engine& engine = Engine::Get();
    if (on) engine.EnableComponent(this);
    else engine.DisableComponent(this);
}

}  // namespace engine
