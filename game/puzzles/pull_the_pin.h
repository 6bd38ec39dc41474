#pragma once
// The pull-the-pin level: pins a finger pulls out (a tap pulls at release, a hold or a drag
// after a tenth of a second), grey balls that take colour from coloured ones, the colour
// source, and the hazards that fall from the compartments.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class FillTrigger;

class PullThePin : public Behaviour {
 public:
  Ref<Animator> animator;
  Ref<AudioSource> sound;
  Ref<Object> helpCanvas;
  float timer = 0.1f;
  bool isDone = false;
  Ref<FillTrigger> ft;

  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void Visit(Fields& f) override;
  void Pull();
};

// A pin's touch area: a trigger box round the thin pin, as tall as a fingertip (48 dp on a
// phone), that hands its presses to the pin. The pin's own collider stays the thin shelf the
// balls rest on.
class PinTouchArea : public Behaviour {
 public:
  Ref<PullThePin> pin;

  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
  void Visit(Fields& f) override;
};

class PullThePinBall : public Behaviour {
 public:
  bool active = false;
  float delay = 0.1f;

  void OnCollisionStay(const Collision& c) override;
  void Visit(Fields& f) override;
};

class PullThePinManager : public Behaviour {
 public:
  static Ref<PullThePinManager> instance;
  std::vector<Color> colors;

  void Awake() override;
  void OnDestroy() override;
  void Visit(Fields& f) override;
  void ActiveBall(Object& ball);
};

class PinEnemy : public Behaviour {
 public:
  void OnCollisionEnter(const Collision& c) override;
};

}  // namespace ampere::game
