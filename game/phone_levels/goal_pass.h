#pragma once
// The camera's pass at a level's start, for levels whose goal is out of view: it opens on the
// goal, holds there, then glides back to where the camera stands for play. A press skips it,
// and the press that skips it (down to release) does nothing else: it does not start the level,
// so the skipping tap never throws or steers. A retry of a failed level plays no pass: the
// player has already seen where to go.
#include "platform/engine.h"

namespace ampere::game {

class GoalPass : public Behaviour {
 public:
  static Ref<GoalPass> instance;

  Ref<Transform> goal;    // what the pass shows first (the charger, or the phone the plug goes to)
  Ref<Transform> player;  // what the camera frames for play: the goal is seen from as far, mid-screen
  Ref<Transform> camera;  // empty: the main camera
  Vec3 offset{0, 0, 0};   // added to the camera's place at the goal
  float hold = 1.2f;      // seconds on the goal
  float glide = 1.3f;     // seconds back to the player

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Visit(Fields& f) override;
  // After the camera's follow and rig, so that the pass has the last word on the pose.
  static void Describe(TypeBuilder<GoalPass>& t) { t.Order(100); }

  // True while the pass runs and while the press that skipped it is held: the level's start
  // leaves such a press alone.
  static bool HoldsPress();
  bool running() const { return running_; }
  // Ends the pass at once, as a press would, but takes no press with it.
  void Skip();

 private:
  void Finish();

  bool running_ = false;
  bool swallowing_ = false;  // the skipping press is still down
  bool placed_ = false;      // the camera stands where the pass put it last
  float time_ = 0;
  Vec3 home_{0, 0, 0};     // the camera's place for play
  Vec3 written_{0, 0, 0};  // where the pass put it last frame
};

}  // namespace ampere::game
