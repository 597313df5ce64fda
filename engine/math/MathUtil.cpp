#include "engine/math/MathUtil.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/math/detail/EulerToQuat.h"

namespace engine {
namespace {

constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

// Below this cos(x) the y and z turns cannot be told apart in a float quaternion (x is within about
// 0.0006 degrees of +-90), so the whole vertical turn is read as y.
constexpr double kGimbalCos = 1e-5;

// Degrees into [0, 360) as a float; values that round up to 360 read as 0.
float WrapDegrees360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d) + 0.0f;  // + 0 turns -0 into 0
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

// --- Rotations ---

glm::quat QuatFromEuler(glm::vec3 degrees) { return detail::EulerToQuat(degrees); }

glm::vec3 EulerFromQuat(glm::quat qf) {
    glm::dquat q(qf);
    double len = std::sqrt(glm::dot(q, q));
    if (!(len > 0.0) || !std::isfinite(len)) {
        Log::Warning("EulerFromQuat: quaternion is zero or not finite; reading it as no rotation");
        return glm::vec3(0.0f);
    }
    q = q * (1.0 / len);
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    // Entries m[row][col] of the rotation matrix Ry(b) * Rx(a) * Rz(c):
    //   m12 = -sin a, m02 = sin b cos a, m22 = cos b cos a, m10 = cos a sin c, m11 = cos a cos c.
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m01 = 2.0 * (x * y - w * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double sinA = -m12;
    const double cosA = std::sqrt(m02 * m02 + m22 * m22);
    double a, b, c;
    if (cosA > kGimbalCos) {
        a = std::atan2(sinA, cosA);
        b = std::atan2(m02, m22);
        c = std::atan2(m10, m11);
    } else if (sinA > 0.0) {
        // x = 90: the matrix only holds b - c, in m00 = cos(b - c), m01 = sin(b - c).
        a = 0.5 * 3.14159265358979323846;
        b = std::atan2(m01, m00);
        c = 0.0;
    } else {
        // x = -90: m00 = cos(b + c), m01 = -sin(b + c).
        a = -0.5 * 3.14159265358979323846;
        b = std::atan2(-m01, m00);
        c = 0.0;
    }
    return {WrapDegrees360(a * kRadToDegD), WrapDegrees360(b * kRadToDegD), WrapDegrees360(c * kRadToDegD)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const glm::vec3 z = SafeNormalize(forward);
    if (z == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

    constexpr float kParallel = 1e-10f;  // squared sine of the angle between up and forward
    glm::vec3 x = glm::cross(SafeNormalize(up), z);
    if (glm::dot(x, x) < kParallel) x = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), z);
    if (glm::dot(x, x) < kParallel) x = glm::vec3(1.0f, 0.0f, 0.0f);  // looking straight up or down
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat QuatBlend(glm::quat a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    glm::quat r = a * (1.0f - t) + b * t;
    float len2 = glm::dot(r, r);
    if (!(len2 > 0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return r * (1.0f / std::sqrt(len2));
}

glm::vec3 Forward(glm::quat q) { return q * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Up(glm::quat q) { return q * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Right(glm::quat q) { return q * glm::vec3(1.0f, 0.0f, 0.0f); }

// --- Vectors ---

glm::vec3 SafeNormalize(glm::vec3 v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

bool ApproxEqual(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

bool IsZero(glm::vec3 v) { return glm::dot(v, v) < 9.99999944e-11f; }

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
    glm::vec3 d = target - current;
    float dist2 = glm::dot(d, d);
    if (dist2 == 0.0f || (maxDelta >= 0.0f && dist2 <= maxDelta * maxDelta)) return target;
    return current + d * (maxDelta / std::sqrt(dist2));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Angle(glm::vec3 from, glm::vec3 to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

// --- Scalars ---

bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, 8.0f * 1.401298e-45f);
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) {
        Log::Error("Repeat: length must be positive, got " + std::to_string(length));
        return 0.0f;
    }
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

int RoundHalfEvenSaturated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    // Explicit rather than nearbyint so the result never depends on the FPU rounding mode.
    double f = std::floor(v);
    double frac = v - f;  // exact for |v| < 2^31
    double r = f;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) r = f + 1.0;
    if (r >= 2147483647.0) return INT_MAX;
    return static_cast<int>(r);
}

int SaturatingAdd(int a, int b) {
    int64_t s = static_cast<int64_t>(a) + b;
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return static_cast<int>(s);
}

// --- Matrices ---

glm::mat4 TRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::mat4 ViewFromPose(glm::vec3 position, glm::quat rotation) {
    glm::mat4 m = glm::mat4_cast(glm::conjugate(rotation));
    m[3] = glm::vec4(-(glm::mat3(m) * position), 1.0f);
    return m;
}

glm::mat4 LookAtLH(glm::vec3 eye, glm::vec3 target, glm::vec3 up) {
    return ViewFromPose(eye, LookRotation(target - eye, up));
}

glm::mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    if (!(fovYDegrees > 0.0f && fovYDegrees < 180.0f) || !(aspect > 0.0f) || !(nearPlane > 0.0f) ||
        !(farPlane > nearPlane)) {
        Log::Error("PerspectiveLH: bad arguments (fov " + std::to_string(fovYDegrees) + ", aspect " +
                   std::to_string(aspect) + ", near " + std::to_string(nearPlane) + ", far " +
                   std::to_string(farPlane) + "); using the identity");
        return glm::mat4(1.0f);
    }
    return glm::perspectiveLH_NO(fovYDegrees * kDeg2Rad, aspect, nearPlane, farPlane);
}

}  // namespace engine
