#pragma once
// LevelItem: one marker of the begin panel's level bar. It shows a level number, and its "reached" image
// when that level has been reached.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class LevelItem : public engine::Component {
    ENGINE_COMPONENT(LevelItem)
public:
    static void Describe(engine::Fields& f);

    engine::Ref<engine::Image> activeImage;  // shown while the marker's level is reached
    engine::Ref<engine::Text> levelText;     // the marker's level number

    // Writes rLevel in decimal and shows activeImage exactly when rIsActive is set.
    void LevelItemSetActive(int rLevel, bool rIsActive);
};
