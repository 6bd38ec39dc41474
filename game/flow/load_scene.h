#pragma once
// The boot scene's behaviour: opens the menu scene at once. When the scene list has no menu, or
// its file is missing or broken, it says so and opens the player's level itself.
#include "game/flow/startup_level.h"
#include "platform/engine.h"

namespace ampere::game {

class LoadScene : public Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  void WithoutMenu();

  int menu_ = -1;
  StartupLevel level_;
};

}  // namespace ampere::game
