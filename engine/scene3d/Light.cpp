/*
 * Keeps the enabled lights in the order they were enabled and treats the front one as main, so
 * disabling it hands the role to the next and enabling it again puts it at the back.
 */
#include "engine/scene3d/Light.h"

#include <algorithm>

#include "engine/core/Describe.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_DEFINE_TYPE(Light)

namespace {
std::vector<Light*>& Lights() {
    static auto* list = new std::vector<Light*>();  // never destroyed, lights may outlive statics
    return *list;
}
void Unlist(Light* l) {
    auto& list = Lights();
    list.erase(std::remove(list.begin(), list.end(), l), list.end());
}
}  // namespace

void Light::Describe(Fields& f) {
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
    f.Field("ambient", &Light::ambient);
}

Light* Light::main() { return Lights().empty() ? nullptr : Lights().front(); }

glm::vec3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() {
    auto& list = Lights();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Light::OnDisable() { Unlist(this); }
// Harmless after OnDisable; otherwise it keeps a dangling pointer out of the list.
Light::~Light() { Unlist(this); }

}  // namespace engine
