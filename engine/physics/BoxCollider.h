#pragma once
// A box collider: `size` is the box's full extents in local units, centred on `center`.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    static void Describe(Fields& f);

    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

    ColliderShape shape() const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
