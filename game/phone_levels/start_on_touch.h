#pragma once
// Starts play on the level's first press, so the same press can already aim.
#include "platform/engine.h"

namespace ampere::game {

class StartOnTouch : public Behaviour {
 public:
  void Update() override;
  // Before the level controller, which hides the hint on a press once play has started.
  static void Describe(TypeBuilder<StartOnTouch>& t) { t.Order(-10); }
};

}  // namespace ampere::game
