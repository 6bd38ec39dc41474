#pragma once
// The track of a hopping board: lays its pieces out 2 units apart and turns about its long axis
// while the player swipes sideways, so that the next jump pad faces the phone.
#include "game/phone_levels/board_press.h"
#include "platform/engine.h"

namespace ampere::game {

class SlideControl : public Behaviour {
 public:
  static constexpr float kSlot = 2;

  float speedofSwipe = 10;
  float unparentNo = 1;
  Ref<Transform> parent;

  void Start() override;
  void Update() override;
  void Visit(Fields& f) override;

  void PlaceCubes();
  void Rotate();
  float TouchMovement() const;
  float motion() const { return motionValue; }

 private:
  float motionValue = 0;
  BoardPress press_;
};

}  // namespace ampere::game
