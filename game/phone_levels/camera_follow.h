#pragma once
// Keeps the camera at its starting offset from the phone: a rigid follow, no smoothing.
#include "platform/engine.h"

namespace ampere::game {

class CameraFollow : public Behaviour {
 public:
  Ref<Object> player;
  Vec3 offset{0, 0, 0};
  float speed = 0;

  void Start() override;
  void LateUpdate() override;
  void Visit(Fields& f) override;
};

}  // namespace ampere::game
