/*
 * Adds rotation, angle and stepping helpers on top of glm, taking and returning degrees while glm
 * works in radians. Euler and EulerAngles share one axis order, so a change to one needs the same
 * change in the other.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace ampere {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

Quat Euler(Vec3 d) {
  // Z first, then X, then Y: q = qy * qx * qz.
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3{1, 0, 0});
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3{0, 1, 0});
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3{0, 0, 1});
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle such as -0.0001 was just lifted to 359.9999; this makes it read as 0.
  if (a >= 359.9995f) a = 0;
  return a;
}

Vec3 EulerAngles(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its elements.
  Mat4 m = glm::mat4_cast(q);
  // glm is column-major: m[col][row].
  float sx = -m[2][1];  // -R(1,2)
  // Rounding can push the element slightly past 1, where asin would give NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Close to 90 degrees of x, both inputs of each atan2 shrink towards 0 and y and z can no longer
  // be told apart. The limit is met about 0.8 degrees before that.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
    z = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
  } else {
    // Gimbal lock: put all of the remaining turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Quat{1, 0, 0, 0};
  Vec3 f = glm::normalize(forward);
  // The matrix columns are right, up and forward, so forward +Z with up +Y gives no rotation. When
  // up is parallel to forward this product vanishes, and the X axis takes the place of up.
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{1, 0, 0}, f);
  if (glm::length(r) < 1e-6f) r = Vec3{1, 0, 0};
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
  // The absolute value treats q and -q as the same rotation, which keeps the result within 0 to
  // 180 degrees. The cap at 1 protects acos from rounding.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 1e-4f) return to;
  // With 90 degrees to go and maxDegrees 30 the factor is 1/3; the cap at 1 prevents overshooting.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation: blend towards the one on a's side.
  float sign = glm::dot(a, b) < 0 ? -1.0f : 1.0f;
  Quat q{a.w + (sign * b.w - a.w) * t, a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
         a.z + (sign * b.z - a.z) * t};
  float len = glm::length(q);
  return len < 1e-6f ? b : q / len;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float MoveTowards(float c, float t, float d) {
  if (std::abs(t - c) <= d) return t;
  return c + (t > c ? d : -d);
}
Vec3 MoveTowards(Vec3 c, Vec3 t, float d) {
  Vec3 delta = t - c;
  float len = glm::length(delta);
  if (len <= d || len < 1e-9f) return t;
  return c + delta / len * d;
}
// Rounding down makes negatives wrap upwards: t -1 with length 3 gives 2.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Picks the shorter way round: from 10 to 350 Repeat gives 340, which becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t 4 gives 2, on the way back down.
  return length - std::abs(t - length);
}
bool Approximately(float a, float b) {
  // The tolerance grows with the larger value but never falls below 1e-6, so values near 0 can
  // still match.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
// Expects n to have unit length.
Vec3 Reflect(Vec3 d, Vec3 n) { return d - 2.0f * glm::dot(d, n) * n; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace math
}  // namespace ampere
