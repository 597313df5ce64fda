/*
 * Walks once through a fixed list of draw states, a few per call, so that each combination has
 * been drawn before play needs it. The constructor lists the states without touching GL; the first
 * Draw makes the buffers, vertex arrays and font texture. DrawState then sets up each state
 * through SetPassState and the device's programs, as a frame does. The position in the list moves
 * forward and does not go back.
 */
#include "engine/render/gles3/detail/Gles3WarmUp.h"

#include <algorithm>

#include "engine/render/RenderFrame.h"

namespace engine::gles3 {

// Every state a frame can ask for, those play adds to the first picture's first; a state drawn already
// costs a look-up.
Gles3WarmUp::Gles3WarmUp() {
    // Counting up to both flags together covers neither, each alone and both, first blended and
    // then additive.
    for (const bool additive : {false, true})
        for (uint8_t f = 0; f <= (kQuadAtlas | kQuadText); ++f) states_.push_back({Pass::Effect, f, false, additive});
    states_.push_back({Pass::Shadow, kQuadAtlas, false, false});
    for (const Pass pass : {Pass::OpaqueMesh, Pass::TransparentMesh})
        for (const bool fog : {false, true}) states_.push_back({pass, 0, fog, false});
    states_.push_back({Pass::Sky, 0, false, false});
    for (int f = 0; f < kQuadFeatureSets; ++f) states_.push_back({Pass::Overlay, static_cast<uint8_t>(f), false, false});
}

Gles3WarmUp::~Gles3WarmUp() {
    // Without a Draw these names are still 0, which the glDelete calls ignore.
    const GLuint buffers[] = {buffer_, indices_};
    glDeleteBuffers(2, buffers);
    const GLuint vaos[] = {vaoMesh_, vao3D_, vao2D_};
    glDeleteVertexArrays(3, vaos);
    glDeleteTextures(1, &font_);
}

void Gles3WarmUp::MakeResources(GLuint quadIndices) {
    // Zeroed vertices: every triangle drawn from them is a point, so nothing reaches a pixel.
    const std::vector<uint8_t> zeros(4 * std::max({sizeof(QuadVertex2D), sizeof(QuadVertex3D), sizeof(MeshInstance)}), 0);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    buffer_ = buffers[0];
    indices_ = buffers[1];
    GLuint vaos[3];
    glGenVertexArrays(3, vaos);
    vaoMesh_ = vaos[0];
    vao3D_ = vaos[1];
    vao2D_ = vaos[2];
    glBindVertexArray(vaoMesh_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(zeros.size()), zeros.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    const uint16_t triangle[3] = {0, 1, 2};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    LayMeshVertices();
    PointMeshInstances(0);
    glBindVertexArray(vao3D_);
    LayQuad3D(buffer_, quadIndices);
    glBindVertexArray(vao2D_);
    LayQuad2D(buffer_, quadIndices);
    // Unbound so that later element buffer binds do not change the quad layout just recorded.
    glBindVertexArray(0);

    // A stand-in with a font texture's format, power-of-two size, levels and filtering, which is what the
    // rasteriser's code depends on.
    glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kFontMaxMipLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The small levels have rows of 2 and 1 bytes; the default alignment of 4 would expect padded
    // rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Sizes 8, 4, 2 and 1 fill levels 0 to 3. A missing level would leave the texture incomplete
    // for mipmapped sampling.
    for (int l = 0, size = 1 << kFontMaxMipLevel; l <= kFontMaxMipLevel; ++l, size /= 2)
        glTexImage2D(GL_TEXTURE_2D, l, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Gles3WarmUp::Draw(size_t count, Programs& programs, GLuint spriteTexture, GLuint blankTexture,
                       GLuint quadIndices, GLuint skyVertexArray) {
    if (next_ == states_.size()) return;
    // quadIndices is used on this first call alone: the quad vertex arrays keep the binding, so
    // the buffer must live on.
    if (!buffer_) MakeResources(quadIndices);
    glViewport(0, 0, 1, 1);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    // next_ advances even when a program does not build, so a failing state is not tried again.
    for (; count > 0 && next_ < states_.size(); --count)
        DrawState(states_[next_++], programs, blankTexture, skyVertexArray);
    // A Shadow state may have been the last one drawn and left the offset on.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blankTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

void Gles3WarmUp::DrawState(const State& w, Programs& programs, GLuint blankTexture, GLuint skyVertexArray) {
    SetPassState(w.pass);
    glCullFace(GL_BACK);
    // Must follow SetPassState, which sets the premultiplied blend function.
    if (w.additive) glBlendFunc(GL_ONE, GL_ONE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, (w.features & kQuadText) ? font_ : blankTexture);
    glActiveTexture(GL_TEXTURE0);
    if (!programs.UseProgramFor(w.pass, w.features, w.fog)) return;
    switch (w.pass) {
        case Pass::OpaqueMesh:
        case Pass::TransparentMesh:
            glBindVertexArray(vaoMesh_);
            glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr, 1);
            break;
        case Pass::Sky:
            // The sky reads no vertex attributes: its corners come from a uniform indexed by
            // gl_VertexID.
            glBindVertexArray(skyVertexArray);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 3);
            break;
        case Pass::Shadow:
        case Pass::Effect:
            glBindVertexArray(vao3D_);
            // The shared index buffer must hold 32-bit indices; its first six make one quad.
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
            break;
        case Pass::Overlay:
            glBindVertexArray(vao2D_);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
            break;
    }
}

}  // namespace engine::gles3
