#pragma once
// PlayerSkin: dresses the player's character in the outfit of the chosen skin. It sits on the character
// and recolours the shirt, trouser and cap parts it lists (each with a material of its own), and wears
// the outfit's hat, if it has one, on `hatAnchor` in place of the cap. It dresses the character when it
// starts and whenever the store calls WearSelected. A chosen index that matches no skin keeps the look the
// scene gave the character.
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

struct SkinOutfit;

class PlayerSkin : public engine::Component {
    ENGINE_COMPONENT(PlayerSkin)
public:
    static void Describe(engine::Fields& f);

    std::vector<engine::Ref<engine::MeshRenderer>> shirtParts;
    std::vector<engine::Ref<engine::MeshRenderer>> pantsParts;
    std::vector<engine::Ref<engine::MeshRenderer>> capParts;
    engine::Ref<engine::GameObject> hatAnchor;

    void Awake() override;
    void Start() override;

    // Dresses the character tagged "Player" in the stored choice; nothing when there is none.
    static void WearSelected();
    // Wears the skin with this index from the skin list.
    void Wear(int skinIndex);
    void Wear(const SkinOutfit& outfit);
    // The look the scene gave the character.
    void WearOriginal();

    int WornIndex() const { return wornIndex_; }  // -1: the scene's own look
    engine::GameObject* Hat() const { return hat_.Get(); }

private:
    void Paint(const std::vector<engine::Ref<engine::MeshRenderer>>& parts, glm::vec4 color);
    void ShowCap(bool show);
    void TakeOffHat();

    struct Original {
        engine::Ref<engine::MeshRenderer> part;
        glm::vec4 color;
    };
    std::vector<Original> original_;
    engine::Ref<engine::GameObject> hat_;
    int wornIndex_ = -1;
};
