#pragma once
// Carries the phone on the reflected-path boards: turns to aim while the player drags, then
// travels along the released line, spinning the phone and flipping the spin at each bounce.
#include <vector>

#include "game/flow/level_mechanic.h"
#include "platform/engine.h"

namespace ampere::game {

class RacastReflect;

class Movement : public Behaviour, public LevelMechanic {
 public:
  static constexpr float kAimLimit = 65;
  static constexpr float kTouchAimSpeed = 450;
  static constexpr float kMouseAimSpeed = 150;
  static constexpr float kTunedFrame = 1.0f / 60;  // the frame time the aim speeds were set at
  static constexpr float kSpeed = 6;
  static constexpr float kReach = 0.1f;

  std::vector<Vec3> destinationPoints;
  Vec3 touchpos{0, 0, 0}, offset{0, 0, 0}, desiredpos{0, 0, 0};
  bool isReleased = false;
  bool pressOnUi_ = false;  // the current press began on the interface
  bool startRotate = false;
  int currentPos = 0;
  float rotSpeed = 10;
  float dist = 0, myPos = 0;
  float rotationX = 0;
  Ref<RacastReflect> racastReflect;
  Ref<Transform> phoneObj;
  bool stopMoving = false;
  Ref<AudioSource> HitSounds;
  float y_angle = 0;

  void Update() override;
  bool AcceptsInput() const override { return !isReleased; }  // one shot per level
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<Movement>& t);

  bool ReachedGivenPoint(Vec3 destination) const;
  void ClampedAngle();
  void StopMove();
  Routine SlowMo();

 private:
  bool isMobile = true;
};

}  // namespace ampere::game
