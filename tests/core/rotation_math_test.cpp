#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace ampere {
namespace {

float AngleBetween(Vec3 a, Vec3 b) {
  return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// A look rotation turns the forward axis onto the wanted direction and keeps the up axis on the
// side of the given up, also for directions straight along it.
TEST(RotationMath, LookRotationPointsForwardAndKeepsUp) {
  const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {-3, 0, -3}, {0, 2, 5}, {0, 1, 0}, {0, -1, 0}, {1e-3f, 0, 0}};
  for (Vec3 d : dirs) {
    SCOPED_TRACE(::testing::Message() << d.x << "," << d.y << "," << d.z);
    Quat q = math::LookRotation(d);
    EXPECT_NEAR(glm::length(q), 1, 1e-5);
    EXPECT_LT(AngleBetween(q * math::Forward(), d), 0.05f);
    if (std::abs(d.y) < glm::length(d) * 0.99f) {
      EXPECT_GT((q * math::Up()).y, 0) << "up stays up";
    }
  }
  EXPECT_EQ(math::LookRotation({0, 0, 0}), (Quat{1, 0, 0, 0})) << "no direction: no turn";
}

// The linear blend: the ends exactly, a unit result in between, t clamped, and the short way
// round also when the two quaternions have opposite signs.
TEST(RotationMath, LinearBlendOfRotations) {
  Quat a = math::Euler(0, 0, 0), b = math::Euler(0, 90, 0);
  EXPECT_LT(math::Angle(math::Lerp(a, b, 0), a), 0.01f);
  EXPECT_LT(math::Angle(math::Lerp(a, b, 1), b), 0.01f);
  EXPECT_LT(math::Angle(math::Lerp(a, b, 7), b), 0.01f) << "t above 1 is 1";
  EXPECT_LT(math::Angle(math::Lerp(a, b, -2), a), 0.01f) << "t below 0 is 0";
  Quat half = math::Lerp(a, b, 0.5f);
  EXPECT_NEAR(glm::length(half), 1, 1e-5);
  EXPECT_NEAR(math::EulerAngles(half).y, 45, 0.05) << "halfway on a symmetric blend";
  Quat flipped = -b;  // the same rotation written the other way
  Quat viaFlip = math::Lerp(a, flipped, 0.5f);
  EXPECT_NEAR(math::EulerAngles(viaFlip).y, 45, 0.05) << "the short way, not through 225 degrees";
  // Repeated blending by a factor (the way a carrier turns to its target each frame) converges.
  Quat q = a;
  for (int i = 0; i < 200; ++i) q = math::Lerp(q, b, 0.1f);
  EXPECT_LT(math::Angle(q, b), 0.01f);
}

}  // namespace
}  // namespace ampere
