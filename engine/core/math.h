#pragma once
// Maths types for the engine and the game: GLM vectors and quaternions, a colour, and the
// Euler-angle conventions (degrees; applied Z, then X, then Y, as phone game tools do).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ampere {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color Lerp(const Color& a, const Color& b, float t);
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline constexpr Vec3 Forward() { return {0, 0, 1}; }
inline constexpr Vec3 Right() { return {1, 0, 0}; }
inline constexpr Vec3 Up() { return {0, 1, 0}; }

// Rotation from Euler angles in degrees (Z first, then X, then Y).
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Euler angles in degrees, each in [0, 360), of a rotation (the inverse of Euler).
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, Vec3 axis);
Quat LookRotation(Vec3 forward, Vec3 up = Up());
float Angle(const Quat& a, const Quat& b);  // degrees
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Linear blend of two rotations (t clamped to 0..1), renormalised, the short way round: cheaper
// than a spherical blend and the same at both ends.
Quat Lerp(const Quat& a, const Quat& b, float t);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
float PingPong(float t, float length);
bool Approximately(float a, float b);
Vec3 Reflect(Vec3 direction, Vec3 normal);
bool Finite(Vec3 v);  // no NaN or infinity in any axis
}  // namespace math

}  // namespace ampere
