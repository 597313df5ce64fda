// Euler angles, look rotation and quaternion blending.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

// Two rotations agree when they move the basis vectors to the same places (sign of q does not matter).
void ExpectSameRotation(glm::quat a, glm::quat b, float tol = 2e-5f) {
    EXPECT_LT(glm::length(Forward(a) - Forward(b)), tol);
    EXPECT_LT(glm::length(Up(a) - Up(b)), tol);
    EXPECT_LT(glm::length(Right(a) - Right(b)), tol);
}

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tol = 1e-5f) {
    EXPECT_LT(glm::length(actual - expected), tol) << "got (" << actual.x << ", " << actual.y << ", "
                                                    << actual.z << ")";
}

void ExpectAngles(glm::vec3 actual, glm::vec3 expected, float tolDegrees = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(actual[i], 0.0f);
        EXPECT_LT(actual[i], 360.0f);
        EXPECT_LT(std::abs(DeltaAngle(actual[i], expected[i])), tolDegrees)
            << "axis " << i << ": got " << actual[i] << ", want " << expected[i];
    }
}

TEST(EulerTest, EachAxisTurnsTheWayALeftHandedWorldExpects) {
    ExpectVec(Forward(QuatFromEuler({0, 90, 0})), {1, 0, 0});   // yaw right
    ExpectVec(Forward(QuatFromEuler({90, 0, 0})), {0, -1, 0});  // pitch down
    ExpectVec(Right(QuatFromEuler({0, 0, 90})), {0, 1, 0});     // roll
}

// The float construction against the same product in double precision, with whole, negative and large
// angles; quarter and half turns exactly.
TEST(EulerTest, FloatConstructionMatchesDoublePrecision) {
    auto reference = [](glm::vec3 d) {
        auto turn = [](double deg, int axis) {
            const double half = std::fmod(deg, 360.0) * 3.14159265358979323846 / 360.0;
            glm::dvec3 v(0.0);
            v[axis] = std::sin(half);
            return glm::dquat(std::cos(half), v.x, v.y, v.z);
        };
        return glm::quat(turn(d.y, 1) * turn(d.x, 0) * turn(d.z, 2));
    };
    const std::vector<glm::vec3> angles = {{0, 0.48f, 0},     {0, -0.48f, 0},   {33, 71, -12},  {179.9f, -179.9f, 90.1f},
                                           {359.99f, 0, 1e-3f}, {-725, 400, 1e4f}, {45, 135, 225}, {0, 1, 359},
                                           // either side of a quarter turn, where the short series gives way
                                           {89.99f, -89.99f, 0}, {0, 90.01f, -90.01f}, {-89.5f, 0, 89.5f}};
    for (const glm::vec3 d : angles) {
        const glm::quat q = QuatFromEuler(d), r = reference(d);
        EXPECT_LT(glm::length(glm::vec4(q.w - r.w, q.x - r.x, q.y - r.y, q.z - r.z)), 3e-7f)
            << d.x << ", " << d.y << ", " << d.z;
    }
    EXPECT_EQ(QuatFromEuler({0, 90, 0}), glm::quat(0.70710678f, 0, 0.70710678f, 0));
    EXPECT_EQ(QuatFromEuler({0, 0, -180}), glm::quat(0, 0, 0, -1));
    EXPECT_EQ(QuatFromEuler({720, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST(EulerTest, ZAppliesFirstThenXThenY) {
    // x before y: forward pitches down first, and the yaw then leaves it pointing down.
    ExpectVec(Forward(QuatFromEuler({90, 90, 0})), {0, -1, 0});
    // z before y: right rolls up first, and the yaw leaves it up.
    ExpectVec(Right(QuatFromEuler({0, 90, 90})), {0, 1, 0});
    // z before x: up rolls to -x first, and the pitch leaves it there.
    ExpectVec(Up(QuatFromEuler({90, 0, 90})), {-1, 0, 0});
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 readBack;
};

TEST(EulerTest, ReadsBackCanonicalAnglesInZeroTo360) {
    const std::vector<EulerCase> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},
        {{10, 20, 30}, {10, 20, 30}},
        {{30, 0, 360}, {30, 0, 0}},
        {{0, 720, 0}, {0, 0, 0}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{350, 10, 200}, {350, 10, 200}},
        {{45, 180, -90}, {45, 180, 270}},
        {{120, 0, 0}, {60, 180, 180}},  // x past the vertical reads as the equivalent upright triple
        {{89, 10, 20}, {89, 10, 20}},
        // Gimbal lock: z reads 0 and y carries the vertical turn (y - z at +90, y + z at -90).
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{270, 0, 0}, {270, 0, 0}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "in (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        glm::quat q = QuatFromEuler(c.in);
        glm::vec3 back = EulerFromQuat(q);
        ExpectAngles(back, c.readBack);
        ExpectSameRotation(QuatFromEuler(back), q);
    }
}

TEST(EulerTest, Exact360TurnsReadBackAsExactZero) {
    glm::vec3 back = EulerFromQuat(QuatFromEuler({30, 0, 360}));
    EXPECT_EQ(back.y, 0.0f);
    EXPECT_EQ(back.z, 0.0f);
    EXPECT_EQ(EulerFromQuat(QuatFromEuler({0, -360, 720})), glm::vec3(0.0f));
}

TEST(EulerTest, SweepRoundTripsIncludingNearGimbal) {
    const std::vector<float> xs = {-180, -135, -90.0001f, -90, -89.9999f, -89.99f, -45, -7.5f, 0,
                                   0.001f, 33, 89.99f, 89.9999f, 90, 90.0001f, 135, 179.9f, 270};
    for (float x : xs)
        for (float y = -180.0f; y <= 360.0f; y += 37.5f)
            for (float z = -90.0f; z <= 360.0f; z += 52.5f) {
                SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ", " << z << ")");
                glm::quat q = QuatFromEuler({x, y, z});
                glm::vec3 back = EulerFromQuat(q);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(back[i], 0.0f);
                    EXPECT_LT(back[i], 360.0f);
                }
                ExpectSameRotation(QuatFromEuler(back), q);
            }
}

TEST(EulerTest, UnnormalisedQuaternionReadsLikeItsUnitVersion) {
    glm::quat q = QuatFromEuler({10, 20, 30});
    ExpectAngles(EulerFromQuat(q * 3.0f), {10, 20, 30});
    ExpectAngles(EulerFromQuat(-q), {10, 20, 30});
}

struct LookCase {
    glm::vec3 forward;
    glm::vec3 up;
};

TEST(LookRotationTest, ForwardAlongTargetAndUpAsCloseAsPossible) {
    const std::vector<LookCase> cases = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 1}, {0, 1, 0}},
        {{3, -2, 5}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}},
        {{0, 0, 2}, {0, 5, 0}},  {{-1, -1, 0.5f}, {1, 1, 0}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward (" << c.forward.x << ", " << c.forward.y << ", "
                                        << c.forward.z << ")");
        glm::quat q = LookRotation(c.forward, c.up);
        glm::vec3 f = glm::normalize(c.forward);
        glm::vec3 expectedUp = glm::normalize(c.up - glm::dot(c.up, f) * f);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        ExpectVec(Forward(q), f);
        ExpectVec(Up(q), expectedUp);
    }
    ExpectSameRotation(LookRotation({1, 0, 0}), QuatFromEuler({0, 90, 0}));
}

TEST(LookRotationTest, DegenerateInputGivesASensibleRotation) {
    const glm::quat identity(1, 0, 0, 0);
    ExpectSameRotation(LookRotation({0, 0, 0}), identity);
    ExpectSameRotation(LookRotation({0, 0, 1e-6f}), identity);  // below the normalising threshold
    ExpectSameRotation(LookRotation({0, 0, 1}, {0, 0, 0}), identity);
    // Up parallel to forward falls back to world up.
    ExpectSameRotation(LookRotation({0, 0, 5}, {0, 0, 1}), identity);
    ExpectSameRotation(LookRotation({0, 0, -1}, {0, 0, -1}), QuatFromEuler({0, 180, 0}));
    // Straight up or down keeps +x as right: the same as pitching from +z.
    ExpectSameRotation(LookRotation({0, 1, 0}, {0, 1, 0}), QuatFromEuler({-90, 0, 0}));
    ExpectSameRotation(LookRotation({0, -3, 0}), QuatFromEuler({90, 0, 0}));
}

TEST(QuatBlendTest, TakesTheShorterWayRound) {
    const glm::quat a(1, 0, 0, 0);
    const glm::quat b = QuatFromEuler({0, 90, 0});
    const glm::vec3 halfway(std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    ExpectVec(Forward(QuatBlend(a, b, 0.5f)), halfway);
    // -b is the same rotation; blending towards it must not swing the long way (-135 degrees).
    ExpectVec(Forward(QuatBlend(a, -b, 0.5f)), halfway);
    ExpectVec(Forward(QuatBlend(-a, b, 0.5f)), halfway);
}

TEST(QuatBlendTest, EndsMatchInputsAndResultIsUnit) {
    const glm::quat a = QuatFromEuler({10, 20, 30});
    const glm::quat b = QuatFromEuler({-40, 170, 5});
    ExpectSameRotation(QuatBlend(a, b, 0.0f), a);
    ExpectSameRotation(QuatBlend(a, b, 1.0f), b);
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) EXPECT_NEAR(glm::length(QuatBlend(a, b, t)), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
