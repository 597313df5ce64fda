#pragma once
// FinishLevelButton: the look of the gaming panel's complete button. Until the level's first race is back
// home it is a small pill among the corner buttons; from then on, whenever the runner is free to walk, it is
// the large "Finish level" button at the bottom, the level's way on. During a countdown, a race or a shop
// visit it goes back to the corner, out of the way of the taps. The click itself is the gaming panel's.
#include <string>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class PlayerControl;

class FinishLevelButton : public engine::Component {
    ENGINE_COMPONENT(FinishLevelButton)
public:
    static void Describe(engine::Fields& f);

    // Scene data: the label, and the large look (the small one is the template's own).
    engine::Ref<engine::Text> label;
    glm::vec2 largeAnchor{0.5f, 0.0f};
    glm::vec2 largePosition{0.0f, 190.0f};
    glm::vec2 largeSize{660.0f, 176.0f};
    std::string largeText = "Finish level";
    float largeFontSize = 72.0f;
    glm::vec4 largeColor{0.17f, 0.71f, 0.45f, 1.0f};
    glm::vec4 largeTextColor{1.0f};
    glm::vec4 largeOutlineColor{0.09f, 0.42f, 0.27f, 1.0f};

    void Awake() override;
    void Update() override;

    bool large() const { return large_; }
    // A race of this level has come back home.
    void OnClickReturn();

private:
    struct Look {
        glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.5f}, position{0.0f}, size{0.0f};
        std::string text;
        float fontSize = 0.0f;
        glm::vec4 color{1.0f}, textColor{1.0f}, outlineColor{1.0f};
        bool outline = false;
    };
    void Apply(bool large);

    Look small_;
    bool raced_ = false;
    bool large_ = false;
    engine::Ref<PlayerControl> player_;
};
