#pragma once
// Starts play on the level's first press, so the same press can already aim.
#include "engine/core/behaviour.h"

namespace ampere::game {

class StartOnTouch : public Behaviour {
 public:
  void Update() override;
};

}  // namespace ampere::game
