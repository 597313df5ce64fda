#pragma once
// SceneRenderer: draws one frame of the running engine onto a RenderDevice.
//
//   3D  from Camera::main(): its sky, its fog (which also ends the view: nothing past the fog's end is
//       drawn), the light of Light::main() (scaled down where it would light an upward face past 1, so
//       the ground shows its colour as given); every live MeshRenderer in view (RendererGrid finds them, the
//       device culls and merges them), a blob shadow on the ground (y = 0) under each castShadow renderer,
//       particles, trails and world text.
//   2D  every root Canvas in sort order, its graphics in drawing order (the order the event system hits,
//       reversed), clipped by their masks: images simple or filled, labels with rich text and inline
//       sprites.
// Without a main camera the canvases are drawn over black, with one warning. Everything is kept between
// frames (buffers, sprite lookups, best-fit label sizes), so a steady frame allocates nothing.
#include <memory>

namespace engine {

class Font;
class RenderDevice;

class SceneRenderer {
public:
    struct Stats {
        int meshCandidates = 0;  // renderers in cells in view, before the device's culling
        int shadows = 0;
        int particles = 0;
        int trails = 0;
        int worldTexts = 0;
        int images = 0;
        int labels = 0;
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Records and ends a whole frame of width x height pixels (BeginFrame .. EndFrame).
    void Draw(RenderDevice& device, int width, int height);

    // The font every label uses: the shared bold default unless set. Null draws no text.
    void SetFont(const Font* font);
    const Stats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
