#pragma once
// A sphere collider. Under non-uniform scale the radius grows with the largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    static void Describe(Fields& f);

    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
