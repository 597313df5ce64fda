/*
 * Generates the primitive meshes as indexed triangles. Round shapes describe a profile and let
 * Revolve sweep it around the y axis, with Disc closing flat ends; the box, torus, plane and quad
 * lay out their own grids. AddVertex goes before AddTriangle, which reads the stored positions and
 * normals to drop slivers and to fix the winding, so callers need not care about corner order.
 * Finish names the mesh and computes its bounds last, once the positions are complete.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kTwoPi = glm::two_pi<float>();

// Returns the new vertex's index for use in AddTriangle. Indices are 16 bits wide, so one mesh
// must stay within 65536 vertices. The three arrays grow together, which keeps one normal and one
// uv per position.
uint16_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uv);
    return static_cast<uint16_t>(m.positions.size() - 1);
}

// Adds a triangle facing the way its vertex normals point; slivers of zero area (poles, apexes) are dropped.
void AddTriangle(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    // The cross product's length is twice the triangle's area, so this compares a squared area
    // with the limit and needs no root.
    const glm::vec3 cr = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(cr, cr) < 1e-14f) return;
    const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    // The summed vertex normals say which side is outside. If the cross product points the other
    // way, swapping two corners turns the triangle over.
    if (glm::dot(cr, n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// One point of a profile turned around the y axis: radius, height and the profile's outward normal.
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (radial, y)
};

// Sweeps the profile (listed bottom to top) once around the y axis.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    // Indices count from here, so a sweep can be added to a mesh that already holds vertices.
    const auto base = static_cast<uint16_t>(m.positions.size());
    // Distance along the profile up to each point, used for v. Spacing v by length rather than by
    // point number keeps a texture even where points are unevenly spaced, as on a capsule's
    // straight wall.
    std::vector<float> arc(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i) {
        const glm::vec2 d(profile[i].radius - profile[i - 1].radius, profile[i].y - profile[i - 1].y);
        arc[i] = arc[i - 1] + glm::length(d);
    }
    // A profile without length would divide by zero below.
    const float total = arc.back() > 0.0f ? arc.back() : 1.0f;
    // The first column is repeated at the end: same place, but u is 1 instead of 0, so the texture
    // does not run backwards across the seam.
    const int cols = segments + 1;
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& pp = profile[i];
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float phi = u * kTwoPi;
            const float c = std::cos(phi), sn = std::sin(phi);
            AddVertex(m, {pp.radius * c, pp.y, pp.radius * sn}, {pp.normal.x * c, pp.normal.y, pp.normal.x * sn},
                      {u, arc[i] / total});
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            // Rows follow the profile and columns the turn. With 24 segments cols is 25, so a =
            // base + 25 * i + s, b is its neighbour around the axis, and c and d lie one row up.
            // At a pole one of the two triangles has no area and is dropped: a 24 by 16 sphere
            // keeps 768 - 48 = 720.
            const auto a = static_cast<uint16_t>(base + i * cols + s);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + cols);
            const auto d = static_cast<uint16_t>(c + 1);
            AddTriangle(m, a, b, d);
            AddTriangle(m, a, d, c);
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(MeshData& m, float y, float radius, float facing, int segments) {
    // The disc has vertices of its own, so its flat normal does not blend with the side's and the
    // rim stays a hard edge.
    const glm::vec3 n(0.0f, facing, 0.0f);
    const uint16_t centre = AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const auto first = static_cast<uint16_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float phi = static_cast<float>(s) / static_cast<float>(segments) * kTwoPi;
        const float c = std::cos(phi), sn = std::sin(phi);
        AddVertex(m, {radius * c, y, radius * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
    }
    for (int s = 0; s < segments; ++s)
        AddTriangle(m, centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1));
}

// Quarter or half circle of the given radius around (0, cy), from angle a0 to a1 (0 = straight down).
void AppendArc(std::vector<ProfilePoint>& out, float radius, float cy, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        // Angle 0 gives (0, -1), a quarter turn (1, 0) and a half turn (0, 1), so rising angles
        // list the points bottom to top as Revolve expects.
        const glm::vec2 n(std::sin(a), -std::cos(a));
        out.push_back({radius * n.x, cy + radius * n.y, n});
    }
}

MeshData Finish(MeshData m, const char* name) {
    m.name = name;
    m.ComputeBounds();
    return m;
}

}  // namespace

MeshData MeshBuilder::Cube() {
    MeshData m;
    struct Face {
        glm::vec3 n, u, v;  // cross(u, v) == n
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const glm::vec3 c = f.n * 0.5f;
        // Four vertices per face, 24 in all, because corners shared between faces would need three
        // different normals.
        const uint16_t a = AddVertex(m, c - 0.5f * f.u - 0.5f * f.v, f.n, {0, 0});
        const uint16_t b = AddVertex(m, c + 0.5f * f.u - 0.5f * f.v, f.n, {1, 0});
        const uint16_t cc = AddVertex(m, c + 0.5f * f.u + 0.5f * f.v, f.n, {1, 1});
        const uint16_t d = AddVertex(m, c - 0.5f * f.u + 0.5f * f.v, f.n, {0, 1});
        AddTriangle(m, a, b, cc);
        AddTriangle(m, a, cc, d);
    }
    return Finish(std::move(m), "cube");
}

MeshData MeshBuilder::Sphere(int segments, int rings) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    AppendArc(profile, 0.5f, 0.0f, 0.0f, kPi, rings);
    Revolve(m, profile, segments);
    return Finish(std::move(m), "sphere");
}

MeshData MeshBuilder::Cylinder(int segments) {
    MeshData m;
    Revolve(m, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, segments);
    Disc(m, 1.0f, 0.5f, 1.0f, segments);
    Disc(m, -1.0f, 0.5f, -1.0f, segments);
    return Finish(std::move(m), "cylinder");
}

MeshData MeshBuilder::Capsule(int segments, int capRings) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    AppendArc(profile, 0.5f, -0.5f, 0.0f, kPi * 0.5f, capRings);
    // Both arcs hold a point at radius 0.5, one at y -0.5 and one at y 0.5. Revolve joins these
    // two neighbours, which makes the straight wall without a step of its own.
    AppendArc(profile, 0.5f, 0.5f, kPi * 0.5f, kPi, capRings);
    Revolve(m, profile, segments);
    return Finish(std::move(m), "capsule");
}

MeshData MeshBuilder::Cone(int segments) {
    MeshData m;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    Revolve(m, {{0.5f, -0.5f, n}, {0.0f, 0.5f, n}}, segments);
    Disc(m, -0.5f, 0.5f, -1.0f, segments);
    return Finish(std::move(m), "cone");
}

MeshData MeshBuilder::Torus(int segments, int sides) {
    MeshData m;
    // The tube's centre runs at 0.35 and its radius is 0.15, so the outside reaches 0.5.
    const float major = 0.35f, minor = 0.15f;
    // Vertices per ring around the tube. Both directions repeat their first vertices at the end
    // for the uv seam.
    const int cols = sides + 1;
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float phi = u * kTwoPi;
        const glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
        for (int t = 0; t <= sides; ++t) {
            const float v = static_cast<float>(t) / static_cast<float>(sides);
            const float theta = v * kTwoPi;
            const glm::vec3 n = radial * std::cos(theta) + glm::vec3(0.0f, std::sin(theta), 0.0f);
            AddVertex(m, radial * major + n * minor, n, {u, v});
        }
    }
    for (int s = 0; s < segments; ++s) {
        for (int t = 0; t < sides; ++t) {
            const auto a = static_cast<uint16_t>(s * cols + t);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + cols);
            const auto d = static_cast<uint16_t>(c + 1);
            AddTriangle(m, a, b, d);
            AddTriangle(m, a, d, c);
        }
    }
    return Finish(std::move(m), "torus");
}

MeshData MeshBuilder::Plane(int cells) {
    MeshData m;
    const int cols = cells + 1;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cells);
            const float v = static_cast<float>(z) / static_cast<float>(cells);
            // The uvs span the whole plane once. With 10 cells the vertices are 1 unit apart and
            // there are 11 * 11 = 121 of them.
            AddVertex(m, {(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, {0, 1, 0}, {u, v});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const auto a = static_cast<uint16_t>(z * cols + x);
            AddTriangle(m, a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + cols + 1));
            AddTriangle(m, a, static_cast<uint16_t>(a + cols + 1), static_cast<uint16_t>(a + cols));
        }
    }
    return Finish(std::move(m), "plane");
}

MeshData MeshBuilder::Quad() {
    MeshData m;
    const glm::vec3 n(0, 0, -1);
    const uint16_t a = AddVertex(m, {-0.5f, -0.5f, 0}, n, {0, 0});
    const uint16_t b = AddVertex(m, {0.5f, -0.5f, 0}, n, {1, 0});
    const uint16_t c = AddVertex(m, {0.5f, 0.5f, 0}, n, {1, 1});
    const uint16_t d = AddVertex(m, {-0.5f, 0.5f, 0}, n, {0, 1});
    // In the order a, b, c the cross product points to +z, against the normal, so AddTriangle
    // stores a, c, b.
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
    return Finish(std::move(m), "quad");
}

}  // namespace engine
