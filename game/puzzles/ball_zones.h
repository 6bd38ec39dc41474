#pragma once
// The two volumes around a ball level: the destroy zone that removes balls leaving the play
// area, and the maze's inner space, whose leavers move under the outside parent.
#include "platform/engine.h"

namespace ampere::game {

class FillTrigger;

class DestroyTrigger : public Behaviour {
 public:
  Ref<FillTrigger> fillTrigger;
  bool isPullThePin = false;
  int minCount = 0;
  // Below everything the player sees: takes every free body (grey balls carry no "Ball" tag),
  // whatever the mode, so nothing rolls or falls there for ever.
  bool lostBelow = false;

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void Visit(Fields& f) override;
};

class MazeSpaceTrigger : public Behaviour {
 public:
  Ref<Transform> ballsOutParent;

  void OnTriggerExit(Collider& other) override;
  void Visit(Fields& f) override;
};

}  // namespace ampere::game
