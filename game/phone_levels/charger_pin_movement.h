#pragma once
// The moving charger: while the player holds, the plug speeds up along its spline toward the
// phone; released, it slows to a stop. A walking enemy shatters it, unless the shield blasts
// every enemy nearby away.
#include <vector>

#include "game/flow/level_mechanic.h"
#include "platform/engine.h"
#include "platform/spline.h"

namespace ampere::game {

class ChargerPinMovement : public Behaviour, public LevelMechanic {
 public:
  Ref<SplineFollower> splineFollower;
  Ref<TubeGenerator> tubeGenerator;
  std::vector<Ref<Rigidbody>> rb;
  Ref<AudioSource> dieAudio;
  float maxSpeed = 10;
  Ref<Transform> RbParent;

  void Start() override;
  void Update() override;
  // A hold moves the plug on until it is broken or at its spline's end.
  bool AcceptsInput() const override { return !fail && (!splineFollower || splineFollower->percent() < 1); }
  void OnCollisionEnter(const Collision& c) override;
  void Visit(Fields& f) override;

  void AddObsForce(Collider& other);
  float currentSpeed() const { return followSpeed; }

 private:
  float followSpeed = 5;
  bool fail = false;
};

}  // namespace ampere::game
