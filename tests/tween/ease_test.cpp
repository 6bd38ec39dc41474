/*
 * Checks the numeric shape of the tween curves without a world. Each easing curve is compared with
 * a table at its quarter points and held to 0 and 1 at and beyond its ends. The punch curve is
 * tested at its exact peak and ends, then sampled in between for its bounds and decay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kits/tween/punch.h"
#include "platform/tween.h"

namespace ampere {
namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  float at25, at50, at75;
};

TEST(Ease, KeyPointsAndEnds) {
  const float s = std::sqrt(2.0f) / 2;  // sin 45°
  // The values follow from the formulas: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
  // InOutCubic there is 4 * 0.25^3 = 0.0625.
  const EaseCase cases[] = {
      {Ease::Linear, "Linear", 0.25f, 0.5f, 0.75f},
      {Ease::InQuad, "InQuad", 0.0625f, 0.25f, 0.5625f},
      {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f, 0.9375f},
      {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f, 0.875f},
      {Ease::InCubic, "InCubic", 0.015625f, 0.125f, 0.421875f},
      {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f, 0.984375f},
      {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f, 0.9375f},
      {Ease::InSine, "InSine", 1 - std::cos(0.125f * math::kPi), 1 - s, 1 - std::cos(0.375f * math::kPi)},
      {Ease::OutSine, "OutSine", std::sin(0.125f * math::kPi), s, std::sin(0.375f * math::kPi)},
      {Ease::InOutSine, "InOutSine", (1 - s) / 2, 0.5f, (1 + s) / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(tween::Evaluate(c.ease, 0), 0);
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.25f), c.at25, 1e-6);
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.5f), c.at50, 1e-6);
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.75f), c.at75, 1e-6);
    EXPECT_FLOAT_EQ(tween::Evaluate(c.ease, 1), 1);
    // Progress outside 0..1 is clamped, never extrapolated.
    EXPECT_FLOAT_EQ(tween::Evaluate(c.ease, -0.5f), 0);
    EXPECT_FLOAT_EQ(tween::Evaluate(c.ease, 1.5f), 1);
  }
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Punch, PeaksAtFullPunchAndSettlesAtRest) {
  for (int vibrato : {1, 2, 10}) {
    SCOPED_TRACE(vibrato);
    // A quarter of the first of `vibrato` equal swings: with 10 swings the first peak lies at
    // 0.025.
    const float firstPeak = 0.25f / static_cast<float>(vibrato);
    EXPECT_FLOAT_EQ(tween::PunchOffset(firstPeak, vibrato, 1), 1);
    // Both ends are compared exactly, so even a rounding residue would fail.
    EXPECT_EQ(tween::PunchOffset(0, vibrato, 1), 0);
    EXPECT_EQ(tween::PunchOffset(1, vibrato, 1), 0);
    float lowest = 0, lowestRigid = 0, highestLate = 0;
    for (int i = 1; i < 1000; ++i) {
      const float t = static_cast<float>(i) / 1000;
      const float v = tween::PunchOffset(t, vibrato, 1);
      EXPECT_LE(std::abs(v), 1.0f + 1e-6f);
      lowest = std::min(lowest, v);
      // Starts at 0 and can only fall, so ending at 0 means no sample was negative.
      lowestRigid = std::min(lowestRigid, tween::PunchOffset(t, vibrato, 0));
      // Covers samples 0.901 to 0.999, by absolute value so that swings to either side count.
      if (t > 0.9f) highestLate = std::max(highestLate, std::abs(v));
    }
    EXPECT_LT(lowest, -0.3f);       // springs back past the rest value
    EXPECT_EQ(lowestRigid, 0);      // without elasticity it never goes below it
    EXPECT_LT(highestLate, 0.12f);  // and dies away towards the end
  }
}

}  // namespace
}  // namespace ampere
