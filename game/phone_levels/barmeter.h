#pragma once
// The timing bar: the first tap sets the scene going and, a moment later, shows the meter in
// slow motion with its needle sweeping; the next tap stops the needle and records whether it
// stopped inside the pass band.
#include "platform/engine.h"
#include "platform/spline.h"

namespace ampere::game {

class barmeter : public Behaviour {
 public:
  Ref<Object> barMeter;
  Ref<Animator> barAnim;
  float startTime = 1;
  float minPassVal = 0, maxPassVal = 0;
  Ref<Transform> anchorPos;
  Ref<AudioSource> audio;
  Ref<AudioSource> timeraudio;
  Ref<Animator> charAnim;
  bool isSpline = false;
  Ref<SplineFollower> sF;
  bool isAnim = false;

  void Update() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<barmeter>& t);

  void StartBar();
  void StopBar();

 private:
  bool levelstarted = false;
};

}  // namespace ampere::game
