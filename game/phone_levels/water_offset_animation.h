#pragma once
// Scrolls a water material's texture sideways.
#include "platform/engine.h"

namespace ampere::game {

class WaterOffsetAnimation : public Behaviour {
 public:
  AssetRef<Material> mat;
  float xOffset = 0;
  float direction = 1;
  float speed = 0;

  void Update() override;
  void Visit(Fields& f) override;
};

}  // namespace ampere::game
