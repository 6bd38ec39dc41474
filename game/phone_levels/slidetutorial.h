#pragma once
// The hopping board's tutorial: the phone waits on each pad until the player has turned the
// track to the next listed angle, with a hint showing meanwhile; or, in the simple variant, the
// hint only shows while the finger is down. While the phone waits, the hint stays up (a press does
// not hide it), and any turn that reaches within kTolerance of the asked angle sends it on, even
// one quick enough to sweep past it between two frames.
#include <vector>

#include "game/flow/level_mechanic.h"
#include "platform/engine.h"

namespace ampere::game {

class SlidePhoneControl;
class SlideControl;

class slidetutorial : public Behaviour, public LevelMechanic {
 public:
  // Degrees either side of the asked angle: the next pad is set straight as the phone leaves, so
  // this only has to tell the right face from its neighbours (90 degrees apart) for a newcomer.
  static constexpr float kTolerance = 40;

  Ref<Object> tutorialPanel;
  Ref<SlidePhoneControl> sP;
  Ref<SlideControl> sC;
  std::vector<float> correntNo;
  bool justTurn = false;

  void Update() override;
  // The phone waits on a pad for the turn the tutorial asks for.
  bool AcceptsInput() const override;
  void Visit(Fields& f) override;

  // The track's turn about its long axis, folded into 0..180 degrees.
  float TrackAngle() const;
  // Whether a turn swept from `from` to `to` degrees (unfolded) came within kTolerance of
  // `asked` degrees folded as TrackAngle folds it.
  static bool Reaches(float from, float to, float asked);

 private:
  bool start = false;
  bool end = false;
  float lastTurn_ = 0;
};

}  // namespace ampere::game
