/*
 * Recolours the character's clothing parts and swaps its cap for a hat according to the selected
 * skin. Awake records the scene's colours before Start applies the stored choice, and WearOriginal
 * paints them back. Wearing by index looks up the outfit and passes it to the outfit overload,
 * which paints, replaces the hat and decides whether the cap shows.
 */
#include "game/screens/PlayerSkin.h"

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/MeshRenderer.h"
#include "game/screens/SkinData.h"
#include "game/state/GameData.h"

ENGINE_DEFINE_TYPE(PlayerSkin)

void PlayerSkin::Describe(engine::Fields& f) {
    f.Field("shirtParts", &PlayerSkin::shirtParts);
    f.Field("pantsParts", &PlayerSkin::pantsParts);
    f.Field("capParts", &PlayerSkin::capParts);
    f.Field("hatAnchor", &PlayerSkin::hatAnchor);
}

// Must run before any painting, or the recorded colours would be those of an outfit.
void PlayerSkin::Awake() {
    for (const auto* parts : {&shirtParts, &pantsParts, &capParts})
        for (const auto& part : *parts)
            if (engine::MeshRenderer* r = part.Get()) original_.push_back({part, r->drawColor()});
}

void PlayerSkin::Start() { Wear(GameData::CurSelectSkinIndex()); }

void PlayerSkin::WearSelected() {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (PlayerSkin* skin = player ? player->GetComponent<PlayerSkin>() : nullptr)
        skin->Wear(GameData::CurSelectSkinIndex());
}

void PlayerSkin::Wear(int skinIndex) {
    // Held for the whole call, because skin points into this list.
    const std::shared_ptr<const SkinData> skins = SkinData::Load();
    const SkinAssetData* skin = skins ? skins->Find(skinIndex) : nullptr;
    if (!skin) {
        WearOriginal();
        return;
    }
    Wear(skin->outfit);
    // Set after the outfit overload, which resets the index to -1 because an outfit alone has no
    // index.
    wornIndex_ = skinIndex;
}

void PlayerSkin::Wear(const SkinOutfit& outfit) {
    Paint(shirtParts, outfit.shirt);
    Paint(pantsParts, outfit.pants);
    Paint(capParts, outfit.cap);
    TakeOffHat();
    engine::GameObject* anchor = hatAnchor.Get();
    if (outfit.hat && anchor) hat_ = engine::Instantiate(outfit.hat, anchor->transform());
    // Depends on the hat actually made, not on the outfit: with no anchor the cap stays on even if
    // the outfit has a hat.
    ShowCap(!hat_);
    wornIndex_ = -1;
}

void PlayerSkin::WearOriginal() {
    for (const Original& o : original_)
        if (engine::MeshRenderer* r = o.part.Get())
            if (engine::Material* m = r->UniqueMaterial()) m->color = o.color;
    TakeOffHat();
    ShowCap(true);
    wornIndex_ = -1;
}

void PlayerSkin::Paint(const std::vector<engine::Ref<engine::MeshRenderer>>& parts, glm::vec4 color) {
    // Each part gets a material of its own, so runners sharing the scene's materials keep their colours.
    for (const auto& part : parts)
        if (engine::MeshRenderer* r = part.Get())
            if (engine::Material* m = r->UniqueMaterial()) m->color = color;
}

void PlayerSkin::ShowCap(bool show) {
    for (const auto& part : capParts)
        if (engine::MeshRenderer* r = part.Get()) r->gameObject()->SetActive(show);
}

void PlayerSkin::TakeOffHat() {
    if (engine::GameObject* hat = hat_.Get()) engine::Destroy(hat);
    // Cleared at once, so a following outfit without a hat finds hat_ empty and shows the cap.
    hat_ = nullptr;
}
