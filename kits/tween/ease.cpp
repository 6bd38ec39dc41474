/*
 * Maps progress, clamped to 0 through 1, onto an easing curve; u is the progress still left, which
 * the Out forms use to mirror the In forms.
 */
#include <algorithm>
#include <cmath>

#include "platform/tween.h"

namespace ampere::tween {

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - u * u;
    // Both halves give 0.5 at the middle, so they join without a jump; 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    case Ease::InSine: return 1 - std::cos(t * math::kPi / 2);
    case Ease::OutSine: return std::sin(t * math::kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * math::kPi)) / 2;
  }
  return t;
}

}  // namespace ampere::tween
