#pragma once
// Motion that the interface shows without moving anything in the world: a scale about a
// centre, a shift and a fade, applied when drawing an element and everything below it. Layout,
// presses and game code keep seeing the element where it is. Sources: a pressed control
// squashes (Selectable), a panel pops or slides in as it is shown (UiPop).
#include "engine/core/math.h"

namespace ampere {

// Screen pixels: p -> p * scale + shift.
struct UiMotion {
  float scale = 1;
  Vec2 shift{0, 0};
  float alpha = 1;
  // `inner` applied first, then this.
  UiMotion Then(const UiMotion& outer) const {
    return {scale * outer.scale, shift * outer.scale + outer.shift, alpha * outer.alpha};
  }
  Vec2 Apply(Vec2 p) const { return p * scale + shift; }
  // A scale of `s` about `centre`, then a shift.
  static UiMotion About(Vec2 centre, float s, Vec2 offset = {0, 0}, float alpha = 1) {
    return {s, centre - centre * s + offset, alpha};
  }
};

class UiMotionSource {
 public:
  virtual ~UiMotionSource() = default;
  // This frame's motion at real time `now` (seconds); false when at rest.
  virtual bool Motion(double now, UiMotion& out) = 0;
};

namespace ease {
inline float OutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1;
  float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}
inline float OutCubic(float t) {
  float u = 1 - t;
  return 1 - u * u * u;
}
}  // namespace ease

}  // namespace ampere
