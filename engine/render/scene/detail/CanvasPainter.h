#pragma once
// CanvasPainter: draws the graphics of screen-space canvases as WalkCanvas visits them (drawing order,
// clip rectangles), turning images into sprites and labels into text runs. Canvas units become screen
// pixels through each graphic's world matrix, so the canvas scaler, parents' scales and a pressed
// button's scale all show. Keeps its buffers and the labels' best-fit sizes between frames.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Budget.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiWalk.h"

namespace engine {
class Font;
class Image;
class RenderDevice;
class Text;
}  // namespace engine

namespace engine::detail {

class CanvasPainter final : public IGraphicVisitor {
public:
    struct Counts {
        int images = 0;
        int labels = 0;
    };

    // `runs`: the room of a label's text and icon runs (MemoryBudget::render.labelRuns).
    explicit CanvasPainter(const Budget& runs) : runsBudget_(runs) { ReserveBudget(runs_, runsBudget_); }

    // Starts a frame's canvases; the device must be in 2D. Ends with End().
    void Begin(RenderDevice& device, const Font* font);
    void Visit(Graphic& graphic, const Rect* clip) override;
    void End();
    const Counts& counts() const { return counts_; }

private:
    // Where a graphic's rectangle lands on screen: unrotated rectangle, turned about its pivot.
    struct Placement {
        Rect rect;
        glm::vec2 pivot{0.5f};
        glm::vec2 scale{1.0f};  // screen pixels per canvas unit
        float rotation = 0.0f;
    };
    // A best-fit label's size, kept while what decides it stays the same.
    struct Fit {
        std::string text;
        glm::vec2 box{0.0f};
        float fontSize = 0.0f, minFontSize = 0.0f, lineSpacing = 0.0f;
        bool wrap = false, rich = false;
        float size = 0.0f;
        uint64_t lastUsed = 0;
    };

    void SetClip(const Rect* clip);
    void PaintImage(const Image& image, const Placement& at);
    void PaintText(const Text& text, const Placement& at);
    float BestFitSize(const Text& text, const TextStyle& style, const Rect& box);

    RenderDevice* device_ = nullptr;
    const Font* font_ = nullptr;
    bool clipped_ = false;
    Rect clip_;
    std::vector<TextRun> runs_;
    Budget runsBudget_;
    std::unordered_map<const Text*, Fit> fits_;
    uint64_t frame_ = 0;
    Counts counts_;
};

}  // namespace engine::detail
