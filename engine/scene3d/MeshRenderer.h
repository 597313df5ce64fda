#pragma once
// MeshRenderer: draws one built-in mesh at its object's transform.
//   mesh       cube, sphere, cylinder, capsule, plane, torus, cone (or quad); lower case, checked on Awake
//   materials  the first one colours the mesh; without one, `color` and `lit` do
//   castShadow a soft blob shadow on the ground under the object, `shadowRadius` wide at scale 1
// Live renderers (active and enabled) are listed in Active() for the renderer to walk.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/List.h"
#include "engine/core/Component.h"

namespace engine {

class Fields;
class Material;
class MeshRenderer;

// Hears renderers join and leave MeshRenderer::Active() (the renderer's spatial index).
class MeshRendererListener {
public:
    virtual void OnRendererLive(MeshRenderer& renderer) = 0;
    virtual void OnRendererGone(MeshRenderer& renderer) = 0;

protected:
    ~MeshRendererListener() = default;
};

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    std::string mesh = "cube";
    List<std::shared_ptr<Material>> materials;
    glm::vec4 color{1.0f};
    bool lit = true;
    bool castShadow = false;
    float shadowRadius = 0.5f;

    static void Describe(Fields& f);

    // Every active and enabled renderer, in no particular order.
    static const std::vector<MeshRenderer*>& Active();
    // One listener at a time (null for none); it is not told of the renderers live when it is set.
    static void SetListener(MeshRendererListener* listener);
    // True for the names the renderer builds (lower case).
    static bool IsKnownMesh(std::string_view name);

    // The first material, or null.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    // What the renderer draws: the first material's surface colour and lit flag, else color and lit.
    glm::vec4 drawColor() const;
    bool drawLit() const;
    // The first material made this renderer's own (copied from the shared asset on first use), so
    // changing it recolours only this object. Made from `color` and `lit` when there is no material.
    Material* UniqueMaterial();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

    // Engine bookkeeping: index in Active().
    int& activeListSlot() { return activeSlot_; }

private:
    int activeSlot_ = -1;
};

}  // namespace engine
