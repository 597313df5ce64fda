/*
 * Turns a pass of the frame into GL switches, and tells GL where each shader input lies in the
 * quad and mesh vertex structs. The layout functions write into whichever vertex array is bound,
 * so the caller binds one first. Attribute order here must match the location numbers in the
 * shaders. SetPassState works on context state instead and holds no memory of the pass before.
 */
#include "engine/render/gles3/detail/Gles3Passes.h"

#include <cstddef>
#include <initializer_list>

#include "engine/render/RenderFrame.h"

namespace engine::gles3 {
namespace {

// One attribute of an interleaved vertex layout.
struct VertexAttribute {
    GLint size;
    GLenum type;
    GLboolean normalized;
    size_t offset;
};

// Attributes 0, 1, ... of the bound vertex array, in the order given, from the bound array buffer.
void LayAttributes(GLsizei stride, std::initializer_list<VertexAttribute> attributes) {
    GLuint index = 0;
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(index);
        // GL records the buffer bound to GL_ARRAY_BUFFER with each pointer, so the right one must
        // be bound by now. Normalized bytes reach the shader as 0 to 1: 255 becomes 1.0.
        glVertexAttribPointer(index++, a.size, a.type, a.normalized, stride, Offset(a.offset));
    }
}

}  // namespace

void LayQuad3D(GLuint buffer, GLuint indices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The element buffer binding is stored in the vertex array, so a later draw needs no bind of
    // its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    LayAttributes(sizeof(QuadVertex3D), {{3, GL_FLOAT, GL_FALSE, offsetof(QuadVertex3D, pos)},
                                         {2, GL_FLOAT, GL_FALSE, offsetof(QuadVertex3D, uv)},
                                         {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(QuadVertex3D, color)},
                                         {2, GL_FLOAT, GL_FALSE, offsetof(QuadVertex3D, mode)}});
}

void LayQuad2D(GLuint buffer, GLuint indices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    LayAttributes(sizeof(QuadVertex2D), {{2, GL_FLOAT, GL_FALSE, offsetof(QuadVertex2D, pos)},
                                         {2, GL_FLOAT, GL_FALSE, offsetof(QuadVertex2D, uv)},
                                         {4, GL_FLOAT, GL_FALSE, offsetof(QuadVertex2D, local)},
                                         {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(QuadVertex2D, color)},
                                         {4, GL_FLOAT, GL_FALSE, offsetof(QuadVertex2D, shape)},
                                         {4, GL_FLOAT, GL_FALSE, offsetof(QuadVertex2D, fill)}});
}

void LayMeshVertices() {
    LayAttributes(8 * sizeof(float), {{3, GL_FLOAT, GL_FALSE, 0},
                                      {3, GL_FLOAT, GL_FALSE, 3 * sizeof(float)},
                                      {2, GL_FLOAT, GL_FALSE, 6 * sizeof(float)}});
    // Divisor 1 steps these once per instance: 3 to 6 are the matrix columns, 7 the colour.
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

// A batch that starts further into the instance buffer is reached by moving the pointers, as GL ES
// 3.0 draws have no base instance. Column 2 of the matrix is read from base + 32.
void PointMeshInstances(size_t base) {
    constexpr GLsizei stride = sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + c * sizeof(glm::vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, color)));
}

void SetPassState(Pass pass) {
    const bool mesh = pass == Pass::OpaqueMesh || pass == Pass::TransparentMesh;
    if (pass == Pass::Overlay) glDisable(GL_DEPTH_TEST);
    else glEnable(GL_DEPTH_TEST);
    // The sky is drawn at depth 1.0, so GL_LESS would reject it against a buffer cleared to 1.0.
    glDepthFunc(pass == Pass::Sky ? GL_LEQUAL : GL_LESS);
    // The mask also gates glClear, so it must be on again before depth is cleared.
    glDepthMask(pass == Pass::OpaqueMesh ? GL_TRUE : GL_FALSE);
    if (mesh) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    if (pass == Pass::OpaqueMesh || pass == Pass::Sky) glDisable(GL_BLEND);
    else glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha; effects switch to additive per batch
    if (pass == Pass::Shadow) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull shadows towards the viewer, so one lying flat on a surface passes
        // GL_LESS.
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

}  // namespace engine::gles3
