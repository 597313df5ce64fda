#pragma once
// QuatFromEuler's body, inline so that per-frame turns (Transform::Rotate) keep the quaternion in
// registers instead of passing it through memory across a call.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::detail {

struct HalfAngle {
    float c, s;
};

// Sine and cosine of x in [-pi, pi]: folded into [-pi/2, pi/2], where Taylor series to x^11 and x^12
// are within a float's rounding (about 6e-8), at a fraction of the library's cost.
inline HalfAngle SinCosHalfTurn(float x) {
    constexpr float kPi = 3.14159265358979323846f;
    float sign = 1.0f;  // cos(pi - x) = -cos(x), sin(pi - x) = sin(x)
    if (x > 0.5f * kPi) {
        x = kPi - x;
        sign = -1.0f;
    } else if (x < -0.5f * kPi) {
        x = -kPi - x;
        sign = -1.0f;
    }
    const float x2 = x * x;
    const float s =
        x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800))))));
    const float c = sign * (1.0f + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320 +
                                                                                      x2 * (-1.0f / 3628800 + x2 * (1.0f / 479001600)))))));
    return {c, s};
}

// Sine and cosine of x in [-pi/4, pi/4] (a turn of less than 90 degrees, halved), the common case of a
// per-frame turn: shorter series (to x^9 and x^10, within 2e-9 of the true values there), summed in
// pairs so that the additions do not wait on each other.
[[gnu::always_inline]] inline HalfAngle SinCosQuarterTurn(float x) {
    const float u = x * x;
    const float u2 = u * u;
    const float s = x * ((1.0f - u * (1.0f / 6)) + u2 * ((1.0f / 120 - u * (1.0f / 5040)) + u2 * (1.0f / 362880)));
    const float c = (1.0f - u * 0.5f) +
                    u2 * ((1.0f / 24 - u * (1.0f / 720)) + u2 * ((1.0f / 40320) - u * (1.0f / 3628800)));
    return {c, s};
}

// Half-angle cosine and sine of a turn in degrees. Reduced first, so whole turns give the identity
// exactly rather than sin(2 pi) noise; quarter and half turns (common in authored data) get their exact
// values.
[[gnu::always_inline]] inline HalfAngle HalfTurn(float degrees) {
    constexpr float kHalfDegreeInRadians = 3.14159265358979323846f / 360.0f;
    // Under a quarter turn, only 0 is an exact quarter; it gives cos 1 and sin 0 here as well.
    if (degrees > -90.0f && degrees < 90.0f) return SinCosQuarterTurn(degrees * kHalfDegreeInRadians);
    const float d = degrees > -360.0f && degrees < 360.0f ? degrees : std::fmod(degrees, 360.0f);
    const float quarters = d * (1.0f / 90.0f);
    if (quarters == static_cast<float>(static_cast<int>(quarters))) {
        constexpr float kRootHalf = 0.70710678f;
        static constexpr float kCos[] = {1.0f, kRootHalf, 0.0f, -kRootHalf};
        static constexpr float kSin[] = {0.0f, kRootHalf, 1.0f, kRootHalf};
        const int q = static_cast<int>(quarters);
        const int i = q < 0 ? -q : q;
        return {kCos[i], q < 0 ? -kSin[i] : kSin[i]};
    }
    return SinCosHalfTurn(d * kHalfDegreeInRadians);
}

// Ry * Rx * Rz, multiplied out with the zero turns skipped (most rotations turn about one axis).
[[gnu::always_inline]] inline glm::quat EulerToQuat(glm::vec3 degrees) {
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    if (degrees.y != 0.0f) {
        const HalfAngle h = HalfTurn(degrees.y);
        q = glm::quat(h.c, 0.0f, h.s, 0.0f);
    }
    if (degrees.x != 0.0f) {
        const HalfAngle h = HalfTurn(degrees.x);
        q = q * glm::quat(h.c, h.s, 0.0f, 0.0f);
    }
    if (degrees.z != 0.0f) {
        const HalfAngle h = HalfTurn(degrees.z);
        q = q * glm::quat(h.c, 0.0f, 0.0f, h.s);
    }
    return q;
}

}  // namespace engine::detail
