#pragma once
// A zone beside the path: an obstacle passing through it just missed the phone, which pays the
// near-miss reward (unless the phone broke first).
#include "platform/engine.h"

namespace ampere::game {

class NearMiss : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeBuilder<NearMiss>& t);
  void CallNearMiss();
};

// Marks obstacle objects in the scenes; the tag "Obstacle" does the breaking.
class Obstacle : public Behaviour {};

}  // namespace ampere::game
