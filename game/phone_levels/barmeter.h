#pragma once
// The timing bar: the first tap sets the scene going and, a moment later, shows the meter in
// slow motion with its needle sweeping; the next tap stops the needle and records whether it
// stopped inside the pass band. A bar that `waitsForTheMeter` lets taps before the meter pass
// and holds the throw while the needle sweeps, until the tap that stops it.
#include "game/flow/level_mechanic.h"
#include "platform/engine.h"
#include "platform/spline.h"

namespace ampere::game {

class barmeter : public Behaviour, public LevelMechanic {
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
  bool waitsForTheMeter = false;

  void Update() override;
  // Until the tap that stops the needle: the meter always comes, and a waiting one is still.
  bool AcceptsInput() const override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<barmeter>& t);

  void StartBar();
  void StopBar();

 private:
  bool MeterShown() const;
  float NeedleY() const;  // where the player sees the needle on the bar
  void HoldTheThrow(bool hold);
  bool levelstarted = false;
  bool stopped = false;
};

}  // namespace ampere::game
