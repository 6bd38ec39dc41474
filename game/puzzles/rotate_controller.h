#pragma once
// The rotating maze: while the finger is down the maze turns so that its top points at the
// finger. It also names the ball template and the balls' parent the gates use, and caps how
// many balls may be alive at once, so gates multiplying balls never grind a level to a halt.
#include "platform/engine.h"

namespace ampere::game {

class RotateController : public Behaviour {
 public:
  static Ref<RotateController> instance;
  Ref<Transform> BallsInParent;
  AssetRef<Template> ballPrefab;
  int maxLiveBalls = 300;
  // The fastest the maze may turn, degrees per second: past it a finger's flick would move the
  // walls further in a step than a small ball can follow.
  float maxTurnSpeed = 720;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Visit(Fields& f) override;
  // Balls still alive under BallsInParent.
  int LiveBalls() const;
};

}  // namespace ampere::game
