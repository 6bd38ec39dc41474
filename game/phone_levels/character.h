#pragma once
// The thrower of the timing level: lets go of the phone on the good path or the failing one,
// as the timing bar decided; called by an animation event or at the end of a spline ride.
#include "platform/engine.h"

namespace ampere::game {

class Player;

class Character : public Behaviour {
 public:
  Ref<Object> dummyPhone;
  Ref<Object> MovingObject, followCamera;
  Ref<Object> failMovingObject, failfollowCamera;
  bool isFail = false;
  bool isSpline = false;
  Ref<Player> pScript;

  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<Character>& t);

  void Throw();
};

}  // namespace ampere::game
