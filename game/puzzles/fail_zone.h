#pragma once
// A volume where an uncaught phone means the level is lost (the floor under hanging phones, the
// sides of the board): a phone tagged "Player" that enters it asks for the fail, so a phone that
// misses its charger never leaves the level waiting. Caught phones are untagged and pass; a
// phone that fails is untagged too, so no charger catches it afterwards and wins a lost level.
#include "platform/engine.h"

namespace ampere::game {

class RopeManager;

class FailZone : public Behaviour {
 public:
  float delay = 1;
  // Optional: on a rope level, once its last phone is caught (the count at -10) nothing fails.
  Ref<RopeManager> ropes;

  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;

 private:
  bool isFail = false;
};

}  // namespace ampere::game
