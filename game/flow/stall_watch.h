#pragma once
// The level controller's safety net: once every mechanic of the level has used up its input
// (LevelMechanic::AcceptsInput is false for each) and nothing moves (no free body in motion, the
// phone still), the level takes its fail path after `stillSeconds`. Content that leaves the phone
// resting out of reach then ends as a loss, never as a hang and never as a hidden win. A level
// with no such mechanic (its clock ends it) is left alone.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class StallWatch : public Behaviour {
 public:
  static constexpr float kStillSeconds = 3;
  // Faster than this, a free body is still moving (m/s); the phone, by how far it went.
  static constexpr float kMovingSpeed = 0.05f;
  static constexpr float kPhoneStep = 0.005f;

  void Update() override;

  bool stalled() const { return stillFor_ >= kStillSeconds; }

 private:
  bool SomethingMoves();
  float stillFor_ = 0;
  bool failed_ = false;
  Vec3 phoneAt_{0, 0, 0};
  bool phoneSeen_ = false;
};

}  // namespace ampere::game
