#pragma once
// A stage target of a throw board: the phone that lands on it stops there, and the player aims
// the next throw, towards the next stage's end point.
#include "platform/engine.h"

namespace ampere::game {

class TrajectoryScript;

class Stage : public Behaviour {
 public:
  Ref<TrajectoryScript> trajectoryScript;
  Vec3 targetRotation{0, 0, 0};
  bool useRotation = false;
  float time = 0.3f;
  float childtime = 0;
  bool isSpline = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<Stage>& t);

  void StopPhone();

 private:
  bool isDone = false;
  bool turnOffSlide = false;
};

}  // namespace ampere::game
