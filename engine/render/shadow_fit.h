#pragma once
// Where the sun's shadow map has to reach: the part of the world a camera sees, boxed in the
// sun's view. A map stretched over all that casts (a long track, a wide sea) spends its texels
// where no camera looks, and its edges step; fitted to the seen part it stays sharp.
#include "engine/core/math.h"

namespace ampere {

struct Box3 {
  Vec3 lo{1e30f}, hi{-1e30f};
  bool empty() const { return lo.x > hi.x || lo.y > hi.y || lo.z > hi.z; }
  void Add(Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  void Add(const Box3& b) {
    if (!b.empty()) Add(b.lo), Add(b.hi);
  }
};

// The box, in the space `toSpace` maps the world into, around what of the world box `world` lies
// inside the view volume of `viewProj` (a camera's projection times its view). Empty when the
// camera sees none of it.
Box3 SeenPart(const Mat4& viewProj, const Box3& world, const Mat4& toSpace);

}  // namespace ampere
