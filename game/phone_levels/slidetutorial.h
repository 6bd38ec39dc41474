#pragma once
// The hopping board's tutorial: the phone waits on each pad until the player has turned the
// track to the next listed angle, with a hint showing meanwhile; or, in the simple variant, the
// hint only shows while the finger is down.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class SlidePhoneControl;
class SlideControl;

class slidetutorial : public Behaviour {
 public:
  static constexpr float kTolerance = 0.6f;

  Ref<Object> tutorialPanel;
  Ref<SlidePhoneControl> sP;
  Ref<SlideControl> sC;
  std::vector<float> correntNo;
  bool justTurn = false;

  void Update() override;
  void Visit(Fields& f) override;

  // The track's turn about its long axis, folded into 0..180 degrees.
  float TrackAngle() const;

 private:
  bool start = false;
  bool end = false;
};

}  // namespace ampere::game
