#pragma once
// Gles3WarmUp: draws every state a frame can ask for (a program with the blend, depth and texture set-up
// its pass draws it with) once, as an empty triangle in a one-pixel viewport, a few a frame from the frame
// after the first picture. Software rasterisers build their code for such a combination at its first
// draw, which mid-play is a visible stall; drawn ahead, play finds every one ready. It owns the zeroed
// vertices and the font stand-in it draws with. Made and destroyed with the GL context current.
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gles3/detail/Gles3Passes.h"

namespace engine::gles3 {

class Gles3WarmUp {
public:
    // The device's programs: makes the one a pass draws with current; false when it does not build.
    class Programs {
    public:
        virtual bool UseProgramFor(Pass pass, uint8_t features, bool fog) = 0;

    protected:
        ~Programs() = default;
    };

    Gles3WarmUp();
    ~Gles3WarmUp();
    Gles3WarmUp(const Gles3WarmUp&) = delete;
    Gles3WarmUp& operator=(const Gles3WarmUp&) = delete;

    int statesLeft() const { return static_cast<int>(states_.size() - next_); }
    // Draws the next `count` states not drawn yet with the device's programs, sprite atlas, blank texture,
    // shared quad index buffer and sky vertex array; leaves texture unit 1 on the blank texture and no
    // vertex array bound.
    void Draw(size_t count, Programs& programs, GLuint spriteTexture, GLuint blankTexture, GLuint quadIndices,
              GLuint skyVertexArray);

private:
    struct State {
        Pass pass;
        uint8_t features = 0;
        bool fog = false;
        bool additive = false;
    };
    // Made at the first Draw.
    void MakeResources(GLuint quadIndices);
    // The same switches as the pass that draws the state in a frame.
    void DrawState(const State& state, Programs& programs, GLuint blankTexture, GLuint skyVertexArray);

    std::vector<State> states_;
    size_t next_ = 0;
    GLuint buffer_ = 0, indices_ = 0, font_ = 0;
    GLuint vaoMesh_ = 0, vao3D_ = 0, vao2D_ = 0;
};

}  // namespace engine::gles3
