#pragma once
// A piece of the push board (the phone too): a finger put on it and swiped slides it in the
// swipe's main direction until it meets something, where it bounces back a little and stops.
// The phone only slides forward and back.
#include <string>

#include "platform/engine.h"

namespace ampere::game {

class swipeContrl : public Behaviour {
 public:
  static constexpr float kSpeed = 7;
  static constexpr float kBounce = 0.075f;
  static constexpr float kBounceTime = 0.2f;
  // No board is wider: a piece that has slid this far without meeting anything has left it.
  static constexpr float kMaxSlide = 16;

  Vec2 initialPos{0, 0};
  bool isMoving = false;
  float timer = 0;
  bool selected = false;
  Vec3 dir{0, 0, 0};
  Ref<Animator> anim;
  std::string animDir;
  bool isPlayer = false;
  Ref<Rigidbody> rb;
  bool isTutorial = false;
  Ref<Object> tutObj;
  Ref<Object> nextTutObj;

  void Update() override;
  void FixedUpdate() override;
  void OnMouseDown() override;
  void OnMouseExit() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<swipeContrl>& t);

  void Calculate(Vec3 finalPos);
  void MoveBack();
  void Completed();
  void SwipeSound();

 private:
  // Ends the slide where the piece is: the push stops before the bounce starts.
  void Bump();
  float maxTime = 0.075f;
  Vec3 slideStart_{0, 0, 0};
};

}  // namespace ampere::game
