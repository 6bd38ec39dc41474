#pragma once
// A ray: an origin and a unit direction, as cameras cast them and physics queries take them.
#include "engine/core/math.h"

namespace ampere {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Ray() = default;
  Ray(Vec3 o, Vec3 d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : Vec3{0, 0, 1}) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ampere
