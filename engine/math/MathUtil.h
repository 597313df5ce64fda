#pragma once
// Math helpers on glm types, shared by the engine and the game.
// World axes: +x right, +y up, +z forward, left-handed. Angles in the public API are degrees.
//
//   Rotations    QuatFromEuler, EulerFromQuat, LookRotation, QuatBlend, Forward/Up/Right
//   Vectors      SafeNormalize, ApproxEqual, IsZero, MoveTowards, Angle
//   Scalars      Lerp, Clamp, InverseLerp, Repeat, DeltaAngle, rounding, saturating add
//   Matrices     TRS, ViewFromPose, LookAtLH, PerspectiveLH
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// --- Rotations ---

// Euler angles in degrees, applied z first, then x, then y (rotation = Ry * Rx * Rz).
glm::quat QuatFromEuler(glm::vec3 degrees);
// Inverse of QuatFromEuler; each angle in [0, 360). At x = 90 or 270 (gimbal lock) z reads 0 and y carries
// the whole turn about the vertical.
glm::vec3 EulerFromQuat(glm::quat q);

// +z along forward, +y as close to up as possible. A zero forward gives the identity; an up parallel to
// forward (or zero) falls back to world up, and for a vertical forward to keeping +x as right.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

// Normalised linear blend from a (t = 0) to b (t = 1), taking the shorter way round. t is not clamped.
glm::quat QuatBlend(glm::quat a, glm::quat b, float t);

glm::vec3 Forward(glm::quat q);  // q * (0, 0, 1)
glm::vec3 Up(glm::quat q);       // q * (0, 1, 0)
glm::vec3 Right(glm::quat q);    // q * (1, 0, 0)

// --- Vectors ---

// Unit vector along v, or zero when |v| <= 1e-5.
glm::vec3 SafeNormalize(glm::vec3 v);
// Squared distance below 1e-10.
bool ApproxEqual(glm::vec3 a, glm::vec3 b);
// Squared length below 9.99999944e-11.
bool IsZero(glm::vec3 v);
// Moves at most maxDelta towards target; returns target itself (bit for bit) once within reach.
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Like MoveTowards, but the way round the circle is the shorter one (degrees).
float MoveTowardsAngle(float current, float target, float maxDelta);
// Unsigned angle between two directions in degrees, [0, 180]; 0 if either is (nearly) zero.
float Angle(glm::vec3 from, glm::vec3 to);

// --- Scalars ---

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Equal within a few float ulps relative to their size.
bool Approximately(float a, float b);
// t wrapped into [0, length]; length must be positive (else logs and returns 0).
float Repeat(float t, float length);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

// Round to nearest, ties to even, saturating at INT_MIN / INT_MAX; NaN gives 0.
int RoundHalfEvenSaturated(double v);
inline int RoundToInt(float v) { return RoundHalfEvenSaturated(v); }
int SaturatingAdd(int a, int b);

// --- Matrices ---

// Translation * rotation * scale: scale applies first.
glm::mat4 TRS(glm::vec3 position, glm::quat rotation, glm::vec3 scale);
// World-to-view matrix of a camera placed at position with the given rotation (view space +z forward).
glm::mat4 ViewFromPose(glm::vec3 position, glm::quat rotation);
// Left-handed view matrix looking from eye at target; degenerate input behaves like LookRotation.
glm::mat4 LookAtLH(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});
// Left-handed perspective into GL clip space: view z = near maps to depth -1, z = far to +1.
// Bad arguments (fov outside (0, 180), aspect <= 0, near <= 0, far <= near) log and give the identity.
glm::mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane);

}  // namespace engine
