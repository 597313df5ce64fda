/*
 * Checks generated meshes by geometry rather than by stored vertex lists. A table gives the
 * expected bounds and volume or area of the built-in shapes, and two helpers turn triangles into
 * face vectors and corner positions into comparable keys. The table-driven tests validate a mesh
 * before indexing into it, then test its size, winding and closedness. The remaining tests cover
 * the error texts of validation and the lookup of meshes by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/constants.hpp>

#include "engine/base/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// One expected shape; closed decides how measure is computed and whether the watertightness test
// includes the shape.
struct PrimitiveCase {
    const char* name;
    glm::vec3 min, max;
    bool closed;
    float measure;    // volume when closed, area when open
    float tolerance;  // relative; facets make curved shapes a little smaller
};

// The measures are the exact formulas for the smooth shapes. The capsule is 2 high with radius
// 0.5, so it is a cylinder of height 1 (pi * 0.25) plus two half spheres that make one sphere (pi
// / 6). The torus is 2 * pi^2 * R * r^2 with R = 0.35 and r = 0.15, which gives the outer bound
// 0.35 + 0.15 = 0.5.
const PrimitiveCase kPrimitives[] = {
    {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1.0f, 0.001f},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, kPi / 6.0f, 0.03f},
    {"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true, kPi * 0.25f * 2.0f, 0.02f},
    {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true, kPi * 0.25f + kPi / 6.0f, 0.03f},
    {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, kPi * 0.25f / 3.0f, 0.02f},
    {"torus", {-0.5f, -0.15f, -0.5f}, {0.5f, 0.15f, 0.5f}, true, 2.0f * kPi * kPi * 0.35f * 0.15f * 0.15f, 0.06f},
    {"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false, 100.0f, 0.001f},
    {"quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, false, 1.0f, 0.001f},
};

// The result is not normalised: its direction follows the winding and its length is twice the
// triangle's area. Callers rely on both, so t must be below triangleCount().
glm::vec3 FaceCross(const MeshData& m, size_t t) {
    const glm::vec3& a = m.positions[m.indices[t * 3]];
    const glm::vec3& b = m.positions[m.indices[t * 3 + 1]];
    const glm::vec3& c = m.positions[m.indices[t * 3 + 2]];
    return glm::cross(b - a, c - a);
}

// Positions welded on a fine grid, so seams and hard edges count as shared.
using Key = std::tuple<long, long, long>;
Key Weld(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(MeshBuilderTest, PrimitivesHaveTheirDocumentedSizeAndFaceOutwards) {
    for (const PrimitiveCase& c : kPrimitives) {
        SCOPED_TRACE(c.name);
        const MeshData* m = MeshLibrary::Find(c.name);
        ASSERT_NE(m, nullptr);
        std::string why;
        // Validation has to pass first, because the loops below index normals and positions
        // without bounds checks.
        ASSERT_TRUE(m->Validate(&why)) << why;
        EXPECT_EQ(m->name, c.name);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->boundsMin[k], c.min[k], 1e-4f);
            EXPECT_NEAR(m->boundsMax[k], c.max[k], 1e-4f);
        }
        for (const glm::vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // Each triangle's winding agrees with its vertex normals, and no triangle is degenerate.
        float measure = 0.0f;
        for (size_t t = 0; t < m->triangleCount(); ++t) {
            const glm::vec3 cr = FaceCross(*m, t);
            ASSERT_GT(glm::length(cr), 1e-7f) << "triangle " << t;
            const glm::vec3 n = m->normals[m->indices[t * 3]] + m->normals[m->indices[t * 3 + 1]] +
                                m->normals[m->indices[t * 3 + 2]];
            EXPECT_GT(glm::dot(cr, n), 0.0f) << "triangle " << t;
            // Signed volume by the divergence theorem (closed) or plain area (open).
            measure += c.closed ? glm::dot(m->positions[m->indices[t * 3]], cr) / 6.0f : glm::length(cr) * 0.5f;
        }
        // Summing dot(a, cross) / 6 adds signed tetrahedra from the origin. For the unit cube, 12
        // triangles at distance 0.5 with a cross length of 1 give 12 * 0.5 / 6 = 1.
        EXPECT_NEAR(measure, c.measure, c.measure * c.tolerance);
        EXPECT_LE(measure, c.measure * 1.0001f) << "a faceted shape never exceeds the true one";
    }
}

// Corners are compared by welded position, not by index, since a hard edge stores the same point
// several times with different normals.
TEST(MeshBuilderTest, ClosedPrimitivesAreWatertightAndConsistentlyWound) {
    for (const PrimitiveCase& c : kPrimitives) {
        // An open shape has border edges without a reverse, so it would fail here by design.
        if (!c.closed) continue;
        SCOPED_TRACE(c.name);
        const MeshData& m = *MeshLibrary::Find(c.name);
        // Every directed edge appears once, and its reverse once: no holes, no flipped triangle.
        std::map<std::pair<Key, Key>, int> directed;
        for (size_t t = 0; t < m.triangleCount(); ++t) {
            for (int e = 0; e < 3; ++e) {
                const Key a = Weld(m.positions[m.indices[t * 3 + e]]);
                // The modulo closes the triangle: for e = 2 the edge runs from the third corner
                // back to the first.
                const Key b = Weld(m.positions[m.indices[t * 3 + (e + 1) % 3]]);
                ++directed[{a, b}];
            }
        }
        int bad = 0;
        for (const auto& [edge, count] : directed) {
            const auto reverse = directed.find({edge.second, edge.first});
            // A hole leaves an edge without its reverse, while a flipped or doubled triangle
            // repeats a direction its neighbour already used and raises the count to 2.
            if (count != 1 || reverse == directed.end() || reverse->second != 1) ++bad;
        }
        EXPECT_EQ(bad, 0);
    }
}

TEST(MeshBuilderTest, OpenPrimitivesFaceTheirDocumentedWay) {
    const MeshData plane = MeshBuilder::Plane();
    for (size_t t = 0; t < plane.triangleCount(); ++t) EXPECT_GT(FaceCross(plane, t).y, 0.0f);
    const MeshData quad = MeshBuilder::Quad();
    for (size_t t = 0; t < quad.triangleCount(); ++t) EXPECT_LT(FaceCross(quad, t).z, 0.0f);
}

TEST(MeshDataTest, ValidateNamesWhatIsWrong) {
    MeshData good = MeshBuilder::Cube();
    struct Case {
        const char* what;
        void (*spoil)(MeshData&);
        const char* expect;
    };
    // Lambdas without captures convert to the plain function pointer in Case. The partial triangle
    // adds a valid index, so only the count is wrong, and the empty list needs its own check
    // because 0 is a multiple of 3.
    const Case cases[] = {
        {"index out of range", [](MeshData& m) { m.indices[4] = 999; }, "out of range"},
        {"missing normals", [](MeshData& m) { m.normals.pop_back(); }, "normal"},
        {"uv count", [](MeshData& m) { m.uvs.resize(3); }, "uvs"},
        {"partial triangle", [](MeshData& m) { m.indices.push_back(0); }, "multiple of 3"},
        {"empty", [](MeshData& m) { m.indices.clear(); }, "no triangles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps one spoiling from leaking into the next.
        MeshData m = good;
        c.spoil(m);
        std::string why;
        EXPECT_FALSE(m.Validate(&why));
        EXPECT_NE(why.find(c.expect), std::string::npos) << why;
    }
    // Texture coordinates are optional: none at all is valid, whereas the three left by the case
    // above are a mismatch.
    MeshData noUvs = good;
    noUvs.uvs.clear();
    EXPECT_TRUE(noUvs.Validate());
}

TEST(MeshLibraryTest, KnowsEveryBuiltInNameAndLogsUnknownOnes) {
    for (std::string_view name : MeshLibrary::names()) {
        const MeshData* m = MeshLibrary::Get(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->name, name);
        EXPECT_EQ(MeshLibrary::Get(name), m) << "built once";
    }
    // Find is checked first, while the sink is still empty, because Get logs the same name as an
    // error.
    CaptureLogSink logs;
    EXPECT_EQ(MeshLibrary::Find("teapot"), nullptr);
    EXPECT_EQ(logs.lines.size(), 0u);
    EXPECT_EQ(MeshLibrary::Get("teapot"), nullptr);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "teapot"));
}

}  // namespace
}  // namespace engine
