#pragma once
// Ends the level as lost when the phone leaves the board: once it is outside the board's box (to
// a side, or fallen below) or gone altogether, a fail follows, so no level hangs on a phone that is gone.
#include "platform/engine.h"

namespace ampere::game {

class OffBoardFail : public Behaviour {
 public:
  Ref<Transform> phone;
  Vec3 min{-10, -10, -10};
  Vec3 max{10, 10, 10};
  float delay = 1;

  void Update() override;
  void Visit(Fields& f) override;

  bool Outside(Vec3 p) const;

 private:
  bool gone_ = false;
};

}  // namespace ampere::game
