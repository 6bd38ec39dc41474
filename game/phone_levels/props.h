/*
 * Trigger-driven components whose references are filled in through Visit and tested before use, so
 * a prop with an unset effect still performs the rest of its reaction. ChangeAnim is the
 * exception: it works from Start alone.
 */
#pragma once
// Props that react when the phone runs into them: a chair, a stack of apples, a plate, a
// skateboard and a watermelon.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class Movement;

class Chair : public Behaviour {
 public:
  // Used only to reach its HitSounds; unset means a silent chair.
  Ref<Movement> mS;
  Ref<Animator> pillowAnim;
  Ref<Animator> charAnim;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
};

class Apple_stack : public Behaviour {
 public:
  Ref<AudioSource> audio;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
};

class Plate : public Behaviour {
 public:
  Ref<Rigidbody> left, right;
  Ref<ParticleSystem> breakEffect;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
};

class ScateBoard : public Behaviour {
 public:
  // True from the player's entry until its exit; Update drives the body only meanwhile.
  bool move = false;
  Ref<Rigidbody> rigidbody;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Visit(Fields& f) override;
};

class WaterMelon : public Behaviour {
 public:
  // Null entries are skipped when the pieces are loosened.
  std::vector<Ref<Rigidbody>> rigidbodies;
  Ref<ParticleSystem> effect;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
};

class ChangeAnim : public Behaviour {
 public:
  Ref<Animator> anim;
  // Applied once in Start, so a later change has no effect.
  float animSpeed = 1;
  void Start() override;
  void Visit(Fields& f) override;
};

}  // namespace ampere::game
