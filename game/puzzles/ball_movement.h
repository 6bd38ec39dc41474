#pragma once
// The ball maze bonus level: swipes roll a ball on a unit grid until a wall is within one unit;
// coins join the stack it carries (the phone rides on top), gates take coins off, and at the
// end line a large enough stack sends the phone flying to the final camera. Every ending goes
// through the bonus win.
#include <vector>

#include "game/flow/level_mechanic.h"
#include "platform/engine.h"
#include "platform/swipe.h"

namespace ampere::game {

class UIManager;

class BallMovement : public Behaviour, public LevelMechanic {
 public:
  static Ref<BallMovement> Instance;
  Ref<SwipeListener> swipeListener;
  Vec3 moveDirection{0, 0, 0};
  bool canMove = false;
  float speed = 20;
  RaycastHit hit;
  Ref<Transform> rayPos;
  Ref<Transform> currentObj;
  std::vector<Ref<Transform>> coins;
  Ref<Transform> phoneObject;
  Ref<Transform> finalPos;
  Ref<Object> finalCam;
  Ref<AudioSource> coinSoundAS;
  std::vector<Ref<ParticleSystem>> pops;
  int passCount = 3;
  Ref<UIManager> UI;
  Vec3 moveVal{0, 0, 0};
  // Seconds after the phone's flight to the final camera before the bonus win is asked for.
  float flightSeconds = 1;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  bool AcceptsInput() const override { return !ended_; }  // a swipe rolls the ball again
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<BallMovement>& t);

  void OnSwipe(const std::string& direction);
  bool WallRay();
  void ResetBall();
  void Roll(float distance);
  static constexpr float kTunedFrame = 1.0f / 60;  // the frame time the ball's roll was made at

 private:
  void PickUp(Object& coin);
  void Drop(Object& gate);
  void EndLine(Object& other);
  void Pop(Object& other);
  void BonusWin();
  int handler_ = 0;
  bool ended_ = false;
  float untilCheck_ = 0;  // of the current stretch, still to roll before the next look for the wall
};

}  // namespace ampere::game
