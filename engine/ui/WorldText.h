#pragma once
// WorldText: a label in the 3D world, on an object with a plain Transform (power numbers over heads,
// distances over obstacles, "+N" bursts). It lies in the object's local x-y plane, reading along +x, centred
// on the object's position by alignment; with faceCamera the renderer turns it to face the camera.
// Sizes are world units. Rich text works as in Text.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/List.h"
#include "engine/core/Component.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Fields;

class WorldText : public Component {
    ENGINE_COMPONENT(WorldText)
public:
    static void Describe(Fields& f);

    float fontSize = 1.0f;
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // The box the text is aligned in, centred on the object; zero aligns the text around the point.
    glm::vec2 boxSize{0.0f};
    bool wrap = false;
    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.05f;
    bool faceCamera = true;

    const std::string& text() const { return text_; }
    // Copied into the label's own buffer, which keeps its room: a label rewritten every second does not
    // allocate once it has held its longest text.
    void SetText(std::string_view text);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    const List<std::string>& spriteSet() const { return spriteSet_; }
    void SetSpriteSet(std::vector<std::string> sprites);
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    std::span<const TextSpan> spans() const;
    std::string_view SpanText(const TextSpan& span) const;
    std::string_view SpanSprite(const TextSpan& span) const;
    glm::vec4 SpanColor(const TextSpan& span) const;
    std::string plainText() const;

    // Every active and enabled world label, in no particular order (what the renderer draws).
    static std::span<WorldText* const> Enabled();

    ~WorldText() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    int listIndex_ = -1;
    std::string text_;
    bool richText_ = true;
    List<std::string> spriteSet_;
    RichTextCache cache_;
};

}  // namespace engine
