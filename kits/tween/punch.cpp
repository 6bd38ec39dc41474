#include "kits/tween/punch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace ampere::tween {

float PunchOffset(float t, int vibrato, float elasticity) {
  if (t <= 0 || t >= 1) return 0;
  const int swings = std::max(vibrato, 1);
  const float halfWaves = 2.0f * static_cast<float>(swings);
  const float firstPeak = 0.5f / halfWaves;
  // Full height up to the first peak, then a straight fall to nothing at the end.
  const float envelope = t <= firstPeak ? 1.0f : (1 - t) / (1 - firstPeak);
  float wave = std::sin(math::kPi * halfWaves * t);
  if (wave < 0) wave *= std::clamp(elasticity, 0.0f, 1.0f);
  return envelope * wave;
}

}  // namespace ampere::tween
