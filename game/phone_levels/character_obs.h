#pragma once
// A walking character that falls over like a rag doll when the phone hits it: its parts are
// held kinematic while it walks and let go, with a kick, on the hit.
#include <vector>

#include "platform/engine.h"
#include "platform/spline.h"

namespace ampere::game {

class characterObs : public Behaviour {
 public:
  Ref<SplineFollower> sF;
  float moveSpeed = 2;
  Ref<Animator> charAnim;
  std::vector<Ref<Rigidbody>> rbs;
  int animNo = 0;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<characterObs>& t);

  void IsKinematic(bool on);

 private:
  bool released_ = false;
};

}  // namespace ampere::game
