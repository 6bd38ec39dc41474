#pragma once
// The phone of a hopping board: jumps from pad to pad with a somersault, bounces higher off a
// power pad, shatters a piece whose plain side it touches, and breaks on obstacles unless the
// shield puts it back on its last pad.
#include "game/phone_levels/board_press.h"
#include "platform/engine.h"

namespace ampere::game {

class Player;
class SlideControl;

class SlidePhoneControl : public Behaviour {
 public:
  static constexpr float kForward = 1.23f, kUp = 4, kSomersault = 0.7f;

  Ref<Rigidbody> Rb;
  Ref<ParticleSystem> doneParticle;
  Ref<Transform> ps;
  Ref<Player> playerS;
  Ref<Collider> c;
  bool isTutorial = false;
  Ref<Object> tutorialPanel;
  bool jumpDone = false;
  Ref<SlideControl> sC;
  bool isLand = false;
  Vec3 lastPos{0, 0, 0};

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<SlidePhoneControl>& t);

  void Jump();
  void PowerJump();
  void TriggerJump();
  void EnableColl();
  bool failed() const { return isFail; }

 private:
  void Leap(float forward, float up, float somersault);
  void Burst(Transform& piece, float punch);
  Ref<Transform> lastPiece_;
  BoardPress press_;
  bool start = false;
  bool isFail = false;
  bool isSecoundChance = false;
};

}  // namespace ampere::game
