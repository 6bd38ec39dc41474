#pragma once
// Scrolls the wire's texture along its length while the plug moves.
#include "platform/engine.h"

namespace ampere::game {

class TileScript : public Behaviour {
 public:
  Ref<Renderer> wire;
  float xOffset = 0;
  float speed = 1;
  bool isX = false;

  void Start() override;
  void Update() override;
  void Visit(Fields& f) override;
};

}  // namespace ampere::game
