#include "engine/render/gles3/Gles3Shaders.h"

namespace engine::gles3 {

// Instanced meshes: per-instance model matrix and colour; soft sun plus sky-tinted ambient, lit per vertex
// (the shapes are flat-faced or finely rounded, so per pixel looked the same at several times the cost on
// a software rasteriser); distance fog per pixel, as it is not linear across a long floor.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec4 u_color;
uniform float u_lit;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
#if defined(WITH_FOG)
out vec3 v_toEye;
#endif
out vec4 v_color;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    vec4 color = u_color * a_color;
    if (u_lit > 0.5) {
        vec3 c0 = model[0].xyz;
        vec3 c1 = model[1].xyz;
        vec3 c2 = model[2].xyz;
        // The cofactor matrix is the normal matrix up to scale, so non-uniform scaling keeps normals right.
        mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
        float det = dot(c0, cross(c1, c2));
        vec3 n = cofactor * a_normal * (det < 0.0 ? -1.0 : 1.0);
        float len = length(n);
        n = len > 1e-8 ? n / len : vec3(0.0, 1.0, 0.0);
        float diffuse = max(dot(n, -u_lightDir), 0.0);
        float sky = 0.8 + 0.2 * n.y;  // the sky lights tops a little more than bottoms
        color.rgb *= u_ambient * sky + u_lightColor * diffuse;
    }
#if defined(WITH_FOG)
    v_toEye = world.xyz - u_cameraPos;
#endif
    v_color = color;
    gl_Position = u_viewProj * world;
}
)";

// Built with WITH_FOG for batches that reach past the fog's start; the others skip it (it would add
// nothing to their pixels).
const char* const kMeshFragment = R"(
in vec4 v_color;
#if defined(WITH_FOG)
in vec3 v_toEye;
uniform vec3 u_fog;  // start, 1 / (end - start), on
uniform vec3 u_fogColor;
#endif
out vec4 o_color;
void main() {
    vec3 color = v_color.rgb;
#if defined(WITH_FOG)
    if (u_fog.z > 0.5) {
        float f = clamp((length(v_toEye) - u_fog.x) * u_fog.y, 0.0, 1.0);
        color = mix(color, u_fogColor, f);
    }
#endif
    o_color = vec4(color * v_color.a, v_color.a);
}
)";

// The sky: the frame's part above the horizon line (a fan of up to five corners) at the far plane,
// coloured by the view direction's height. The far point is linear in screen space before its divide, so
// it is taken per vertex.
const char* const kSkyVertex = R"(
uniform mat4 u_invViewProj;
uniform vec2 u_corners[5];
out vec4 v_far;
void main() {
    vec2 p = u_corners[gl_VertexID];
    v_far = u_invViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec4 v_far;
uniform vec3 u_cameraPos;
uniform vec3 u_top;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
    vec3 dir = v_far.xyz / v_far.w - u_cameraPos;
    float len = length(dir);
    float up = len > 0.0 ? dir.y / len : 0.0;
    float t = clamp(up * 1.8, 0.0, 1.0);
    t = 1.0 - (1.0 - t) * (1.0 - t);
    o_color = vec4(mix(u_horizon, u_top, t), 1.0);
}
)";

// 3D quads: atlas sprites (premultiplied) or distance-field glyphs; fog per vertex.
const char* const kQuad3DVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_params;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_fog;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_params;
out float v_fog;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    v_fog = u_fog.z > 0.5 ? clamp((distance(a_position, u_cameraPos) - u_fog.x) * u_fog.y, 0.0, 1.0) : 0.0;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Built with WITH_ATLAS and / or WITH_TEXT defined, as the batch needs (QuadFeature); with neither, plain
// colour.
const char* const kQuad3DFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_params;
in float v_fog;
uniform sampler2D u_sprites;
uniform sampler2D u_font;
uniform float u_additive;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    vec4 tint = vec4(v_color.rgb * v_color.a, v_color.a);
    vec4 c = tint;
#if defined(WITH_ATLAS)
    c = texture(u_sprites, v_uv) * tint;
#endif
#if defined(WITH_TEXT)
#if defined(WITH_ATLAS)
    if (v_params.x > 2.5)
#endif
    {
        float d = texture(u_font, v_uv).r;
        float w = clamp(fwidth(d) * 0.6, 1e-4, 0.25);
        float edge = 0.502 - v_params.y;
        c = tint * smoothstep(edge - w, edge + w, d);
    }
#endif
    if (u_additive > 0.5) c.rgb *= 1.0 - v_fog;
    else c.rgb = mix(c.rgb, u_fogColor * c.a, v_fog);
    o_color = c;
}
)";

// 2D quads in canvas units: atlas sprites, exact rounded boxes and ellipses, glyphs, radial fills.
const char* const kQuad2DVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_local;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec4 a_fill;
uniform vec2 u_canvas;
out vec2 v_uv;
out vec4 v_local;
out vec4 v_color;
out vec4 v_shape;
out vec4 v_fill;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_color = a_color;
    v_shape = a_shape;
    v_fill = a_fill;
    gl_Position = vec4(a_position / u_canvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kQuad2DFragment = R"(
in vec2 v_uv;
in vec4 v_local;
in vec4 v_color;
in vec4 v_shape;
in vec4 v_fill;
uniform sampler2D u_sprites;
uniform sampler2D u_font;
uniform float u_pxScale;  // framebuffer pixels per canvas unit
out vec4 o_color;

// 1 inside the filled part of a radial fill, 0 outside; angles are taken in the rect's own proportions.
float RadialFill(vec2 p, vec4 f) {
    if (dot(p, p) < 1e-12) return 1.0;
    int origin = int(f.z + 0.5);
    vec2 start = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0)
                                                                                          : vec2(-1.0, 0.0);
    vec2 side = f.w > 0.5 ? vec2(start.y, -start.x) : vec2(-start.y, start.x);
    float a = atan(dot(p, side), dot(p, start));
    if (a < 0.0) a += 6.28318530718;
    return a <= f.y * 6.28318530718 ? 1.0 : 0.0;
}

// Built with WITH_ATLAS, WITH_TEXT, WITH_SHAPES and WITH_RADIAL defined as the batch needs (QuadFeature).
void main() {
    int mode = int(v_shape.x + 0.5);
    vec4 tint = vec4(v_color.rgb * v_color.a, v_color.a);
    vec4 c = vec4(0.0);
#if defined(WITH_ATLAS)
    c = texture(u_sprites, v_uv) * tint;
#endif
#if defined(WITH_TEXT)
    if (mode == 3) {
        float d = texture(u_font, v_uv).r;
        float w = clamp(fwidth(d) * 0.6, 1e-4, 0.25);
        float edge = 0.502 - v_shape.w;
        c = tint * smoothstep(edge - w, edge + w, d);
    }
#endif
#if defined(WITH_SHAPES)
    if (mode == 1 || mode == 2) {
        vec2 p = v_local.xy;
        vec2 halfSize = v_local.zw;
        float d;
        if (mode == 1) {
            float r = v_shape.y;
            vec2 q = abs(p) - halfSize + r;
            d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        } else {
            d = (length(p / halfSize) - 1.0) * min(halfSize.x, halfSize.y);
        }
        if (v_shape.z > 0.0) d = abs(d + v_shape.z * 0.5) - v_shape.z * 0.5;
        c = tint * clamp(0.5 - d * u_pxScale, 0.0, 1.0);
    }
#endif
#if defined(WITH_RADIAL)
    if (v_fill.x > 0.5) c *= RadialFill(v_local.xy / v_local.zw, v_fill);
#endif
    o_color = c;
}
)";

}  // namespace engine::gles3
