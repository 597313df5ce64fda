// Vector and scalar helpers, rounding, and the transform and camera matrices.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/MathUtil.h"

namespace engine {
namespace {

// Compares the length of the difference, not each component, so `tol` is a distance. A NaN in
// `actual` fails too, because it makes the comparison false.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tol = 1e-5f) {
    EXPECT_LT(glm::length(actual - expected), tol) << "got (" << actual.x << ", " << actual.y << ", "
                                                    << actual.z << ")";
}

// Applies the matrix to a point and divides by w. For the transform and view matrices w is 1 and
// the division changes nothing; for a perspective matrix it gives normalized device coordinates.
glm::vec3 Project(const glm::mat4& m, glm::vec3 p) {
    glm::vec4 c = m * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
}

TEST(VectorTest, SafeNormalizeGivesZeroAtOrBelowTheThreshold) {
    EXPECT_EQ(SafeNormalize({0, 0, 0}), glm::vec3(0.0f));
    // The threshold itself still counts as zero. Just above it, at 1.1e-5, the result has full
    // unit length.
    EXPECT_EQ(SafeNormalize({1e-5f, 0, 0}), glm::vec3(0.0f));
    EXPECT_EQ(SafeNormalize({0, -0.99e-5f, 0}), glm::vec3(0.0f));
    ExpectVec(SafeNormalize({1.1e-5f, 0, 0}), {1, 0, 0});
    ExpectVec(SafeNormalize({3, 4, 0}), {0.6f, 0.8f, 0});
}

TEST(VectorTest, EqualityAndZeroThresholds) {
    const glm::vec3 a(1, 2, 3);
    EXPECT_TRUE(ApproxEqual(a, a + glm::vec3(0.9e-5f, 0, 0)));
    EXPECT_FALSE(ApproxEqual(a, a + glm::vec3(1.2e-5f, 0, 0)));
    // The limit applies to the distance, not to each component: three differences of 5e-6 pass,
    // and three of 6e-6 fail although each is below 1e-5.
    EXPECT_TRUE(ApproxEqual({0, 0, 0}, {5e-6f, 5e-6f, 5e-6f}));  // squared distance 7.5e-11
    EXPECT_FALSE(ApproxEqual({0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}));  // 1.08e-10

    EXPECT_TRUE(IsZero({0.99e-5f, 0, 0}));
    EXPECT_FALSE(IsZero({1.01e-5f, 0, 0}));
    EXPECT_FALSE(IsZero({0, 0, -1}));
}

TEST(VectorTest, MoveTowardsStepsAtMostMaxDeltaAndLandsExactly) {
    // Within reach: the very target, not a sum that rounds near it.
    const glm::vec3 target(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(MoveTowards(glm::vec3(0.0f), target, 1.0f), target);

    const glm::vec3 step = MoveTowards({0, 0, 0}, {10, 0, 0}, 2.5f);
    ExpectVec(step, {2.5f, 0, 0});

    glm::vec3 p(0.0f);
    const glm::vec3 goal(1.0f, 1.0f, 1.0f);
    int steps = 0;
    // The exact comparison can end the loop because the last step returns the goal itself. The cap
    // of 100 keeps a failure from looping forever.
    while (p != goal && steps < 100) {
        glm::vec3 next = MoveTowards(p, goal, 0.1f);
        EXPECT_LE(glm::length(next - p), 0.1f + 1e-6f);
        p = next;
        ++steps;
    }
    EXPECT_EQ(p, goal);
    EXPECT_EQ(steps, 18);  // ceil(sqrt(3) / 0.1)

    EXPECT_EQ(MoveTowards(0.3f, 0.7f, 1.0f), 0.7f);
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, -5.0f, 2.0f), 3.0f);
    EXPECT_EQ(MoveTowards(1.0f, 1.0f, 0.0f), 1.0f);
}

TEST(VectorTest, MoveTowardsAngleGoesTheShortWay) {
    // From 350 to 10 the short way is +20 degrees through 360, so a step of 5 gives 355.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The 20 degrees fit into the step, so the target comes back as it was given: 10, not 370.
    EXPECT_EQ(MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(VectorTest, AngleBetweenDirections) {
    EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 3}), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-4f);
    // The tolerance is a hundred times wider here. The cosine is flat near 0 degrees, so an angle
    // recovered from it magnifies rounding errors.
    EXPECT_NEAR(Angle({1, 1, 0}, {1, 1, 0}), 0.0f, 1e-2f);
    // A zero vector has no direction; the angle is then 0, not NaN.
    EXPECT_EQ(Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
}

TEST(ScalarTest, LerpClampsAndInverseLerpHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, 7.0f), 4.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
    EXPECT_EQ(InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // The ends may be reversed: (9 - 4) / (2 - 4) = -2.5, which clamps to 0.
    EXPECT_EQ(InverseLerp(4.0f, 2.0f, 9.0f), 0.0f);
    // Equal ends would divide 0 by 0, so they give 0.
    EXPECT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
}

TEST(ScalarTest, RepeatAndDeltaAngle) {
    struct Row {
        float t, length, repeated;
    };
    for (Row r : std::vector<Row>{{5.5f, 2.0f, 1.5f}, {-0.5f, 2.0f, 1.5f}, {4.0f, 2.0f, 0.0f}, {370.0f, 360.0f, 10.0f}})
        EXPECT_NEAR(Repeat(r.t, r.length), r.repeated, 1e-5f) << r.t << " mod " << r.length;

    // The result lies above -180 and up to 180, both for ordinary angles and for ones beyond a
    // full turn. From 10 to 350 is 340, less 360 gives -20; a half turn comes out as +180 even
    // when the target is -180.
    struct DeltaRow {
        float current, target, delta;
    };
    for (DeltaRow r : std::vector<DeltaRow>{{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180},
                                            {0, -180, 180}, {720, 45, 45}, {-30, 30, 60}})
        EXPECT_NEAR(DeltaAngle(r.current, r.target), r.delta, 1e-4f) << r.current << " -> " << r.target;

    CaptureLogSink logs;
    EXPECT_EQ(Repeat(3.0f, 0.0f), 0.0f);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "Repeat"));
}

TEST(ScalarTest, RoundHalfEvenSaturates) {
    struct Row {
        double in;
        int out;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Near the limits, 2147483646.5
    // rounds down to an even value that still fits, while 2147483647.4 lands on INT_MAX. Values
    // out of range clamp to the nearer limit, and NaN gives 0.
    const std::vector<Row> rows = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {0.0, 0},
        {1e12, INT_MAX}, {-1e12, INT_MIN},
        {2147483646.5, 2147483646}, {2147483647.4, INT_MAX}, {-2147483647.5, -2147483648},
        {-2147483648.5, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX}, {-std::numeric_limits<double>::infinity(), INT_MIN},
        {std::nan(""), 0},
    };
    for (Row r : rows) EXPECT_EQ(RoundHalfEvenSaturated(r.in), r.out) << r.in;
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(-7.5f), -8);
}

TEST(ScalarTest, SaturatingAddClampsAtTheIntLimits) {
    EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MAX - 5, 3), INT_MAX - 2);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    // Operands of opposite sign cannot overflow, so this is the plain sum. The clamped cases above
    // would be undefined behaviour in ordinary int addition.
    EXPECT_EQ(SaturatingAdd(INT_MAX, INT_MIN), -1);
    EXPECT_EQ(SaturatingAdd(5, -3), 2);
}

TEST(ScalarTest, Approximately) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.0001f));
    // The tolerance grows with the values: 0.5 is accepted at a million, while 0.0001 is refused
    // at 1. Next to zero it shrinks so far that even 1e-30 counts as different.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
}

TEST(MatrixTest, TrsScalesThenRotatesThenTranslates) {
    const glm::mat4 m = TRS({10, 0, 0}, QuatFromEuler({0, 90, 0}), {2, 3, 4});
    // (1, 0, 0) scales to (2, 0, 0), yaws to (0, 0, -2), moves to (10, 0, -2).
    ExpectVec(Project(m, {1, 0, 0}), {10, 0, -2});
    ExpectVec(Project(m, {0, 1, 0}), {10, 3, 0});
    // The point scales to (0, 0, 4), the yaw turns +z into +x, and the move gives 10 + 4 = 14.
    // Rotating before scaling would use the x scale and give 12.
    ExpectVec(Project(m, {0, 0, 1}), {14, 0, 0});
}

TEST(MatrixTest, ViewMatricesPutTheTargetStraightAhead) {
    // From behind the origin: view space is world space shifted by 10 along z.
    const glm::mat4 v = LookAtLH({0, 0, -10}, {0, 0, 0});
    // View space is left-handed with +z ahead, so the target's distance of 10 appears as a
    // positive z.
    ExpectVec(Project(v, {0, 0, 0}), {0, 0, 10});
    ExpectVec(Project(v, {1, 2, 0}), {1, 2, 10});

    // From +x looking back at the origin: right is +z.
    const glm::mat4 side = LookAtLH({10, 0, 0}, {0, 0, 0});
    ExpectVec(Project(side, {0, 0, 0}), {0, 0, 10});
    ExpectVec(Project(side, {0, 0, 1}), {1, 0, 10});
    ExpectVec(Project(side, {0, 1, 0}), {0, 1, 10});

    // A pose's view matrix undoes its TRS.
    const glm::vec3 pos(3, 4, -5);
    // Turns about all three axes make a wrong rotation order or a missing inverse show up in the
    // round trip.
    const glm::quat rot = QuatFromEuler({20, 130, -10});
    const glm::vec3 p(-1, 7, 2);
    ExpectVec(Project(ViewFromPose(pos, rot), Project(TRS(pos, rot, glm::vec3(1.0f)), p)), p, 1e-4f);

    // Eye on the target: no NaN, the identity rotation.
    const glm::mat4 same = LookAtLH({1, 2, 3}, {1, 2, 3});
    ExpectVec(Project(same, {1, 2, 4}), {0, 0, 1});
}

TEST(MatrixTest, PerspectiveMapsNearAndFarToGlDepth) {
    const glm::mat4 p = PerspectiveLH(90.0f, 2.0f, 1.0f, 100.0f);
    ExpectVec(Project(p, {0, 0, 1}), {0, 0, -1});
    ExpectVec(Project(p, {0, 0, 100}), {0, 0, 1}, 1e-4f);
    // 90 degrees vertically: y = z is the top edge; aspect 2: x = 2z is the right edge.
    ExpectVec(Project(p, {2, 1, 1}), {1, 1, -1});
    // The point lies on the left and bottom edges at distance 2: x = -2z and y = -z. Depth is not
    // linear in distance, so the expected z is taken from the centre point at the same distance.
    ExpectVec(Project(p, {-4, -2, 2}), {-1, -1, Project(p, {0, 0, 2}).z});
    EXPECT_GT((p * glm::vec4(0, 0, 5, 1)).w, 0.0f);  // in front of the camera: positive w

    CaptureLogSink logs;
    // An aspect of 0, equal near and far planes and a 180 degree field of view have no usable
    // projection. Each logs one error and gives the identity.
    EXPECT_EQ(PerspectiveLH(60.0f, 0.0f, 1.0f, 100.0f), glm::mat4(1.0f));
    EXPECT_EQ(PerspectiveLH(60.0f, 1.0f, 5.0f, 5.0f), glm::mat4(1.0f));
    EXPECT_EQ(PerspectiveLH(180.0f, 1.0f, 0.1f, 5.0f), glm::mat4(1.0f));
    EXPECT_EQ(logs.Count(LogLevel::Error, "PerspectiveLH"), 3);
}

}  // namespace
}  // namespace engine
