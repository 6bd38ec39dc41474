#pragma once
// A stand-in mechanic for the placeholder levels, until the real ones come: the first tap
// starts play, then a tap in the upper half of the screen charges the phone (a win) and one in
// the lower half breaks it (a fail).
#include "engine/core/behaviour.h"

namespace ampere::game {

class TapLevel : public Behaviour {
 public:
  float winDelay = 2.5f;
  float failDelay = 0.5f;

  void Update() override;
  void Visit(Fields& f) override;

 private:
  bool done_ = false;
};

}  // namespace ampere::game
