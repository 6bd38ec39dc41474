#pragma once
// A stage target on a multi-stage board: the phone that reaches it is set on it, upright, and
// the player aims again from there.
#include "platform/engine.h"

namespace ampere::game {

class Movement;
class RacastReflect;

class StageClear : public Behaviour {
 public:
  Ref<Movement> movement;
  Ref<RacastReflect> racastReflect;

  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<StageClear>& t);

  void MakeAnotherShoot();
};

}  // namespace ampere::game
