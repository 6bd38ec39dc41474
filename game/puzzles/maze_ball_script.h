#pragma once
// One ball of the ball puzzles: grey or coloured. A grey ball takes a colour after touching a
// coloured one for a moment; grey balls from two compartments that meet after a pin pull join
// one group; a hazard destroys a ball.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class FillTrigger;

class mazeBallScript : public Behaviour {
 public:
  std::vector<Color> colors;
  Ref<MeshRenderer> ballmesh;
  int no = 0;
  std::vector<Ref<ParticleSystem>> effect;
  bool startColor = false;
  float delay = 0.1f;
  Ref<FillTrigger> fT;
  Ref<Object> chargeObj;
  bool callSound = false;
  int groupNo = 0;
  static int currentGroup;

  void Start() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionStay(const Collision& c) override;
  void OnFellOutOfWorld() override;  // lost to the level: it may have been the last in play
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<mazeBallScript>& t);

  void SetColor();
  void PlayeEffect();
  void JoinEffect();
};

}  // namespace ampere::game
