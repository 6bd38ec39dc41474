#pragma once
// The boot scene's behaviour: opens the menu scene at once.
#include "platform/engine.h"

namespace ampere::game {

class LoadScene : public Behaviour {
 public:
  void Awake() override;
};

}  // namespace ampere::game
