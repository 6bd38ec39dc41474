#pragma once
// One cast of the reflected path: where it hit and which way the next cast goes.
#include "platform/engine.h"

namespace ampere::game {

struct OutPoints1 {
  Vec3 HitPoint{0, 0, 0};
  Vec3 Direction{0, 0, 0};  // zero when the cast ended on the charger or an obstacle
  bool isHited = false;
};

}  // namespace ampere::game
