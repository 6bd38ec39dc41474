#pragma once
// Shows its element with a little life each time it becomes active: "Pop" grows it from 60 %
// with a small overshoot and fades it in; "SlideTop" and "SlideBottom" bring it in from that
// edge of the screen. Drawing only: layout, presses and game code see it in place at once.
#include "engine/core/behaviour.h"
#include "engine/ui/ui_motion.h"

namespace ampere {

enum class UiPopKind { Pop, SlideTop, SlideBottom };

class UiPop : public Component, public UiMotionSource {
 public:
  UiPopKind kind = UiPopKind::Pop;
  float duration = 0.35f;  // seconds of real time
  float delay = 0;

  bool Motion(double now, UiMotion& out) override;
  void Visit(Fields& f) override;

 protected:
  void OnLive() override;

 private:
  double startedAt_ = -1;  // real time when it became active
};

}  // namespace ampere
