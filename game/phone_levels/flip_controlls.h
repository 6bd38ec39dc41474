#pragma once
// The flip course: each tap throws the phone up and to the right with a spin, at most three taps
// in the air; landing on furniture or a bottle gives them back; the floor breaks the phone unless
// the shield takes it; the "flipdone" zone over the charger stands it upright to drop onto the plug.
#include <string>
#include <vector>

#include "game/flow/level_mechanic.h"
#include "game/phone_levels/board_press.h"
#include "platform/engine.h"

namespace ampere::game {

class FlipControlls : public Behaviour, public LevelMechanic {
 public:
  static constexpr int kTaps = 3;
  // Resting this long with no taps left on something that is not the floor (a lamp's top, a
  // ledge no landing tag covers) counts as a landing: the taps come back.
  static constexpr float kRestSeconds = 0.5f;

  float torque = 1;
  float turn = 1;
  Ref<Rigidbody> rb;
  float forceRight = 0;
  float forceUp = 0;
  int tapCount = 0;
  bool fail = false;
  Ref<AudioSource> audioSource;
  AssetRef<AudioClip> swipeTap;
  AssetRef<AudioClip> landObjectTouch;
  std::vector<Ref<Object>> doneIcon;
  Ref<Text> doneText;

  void Start() override;
  void Update() override;
  bool AcceptsInput() const override { return !fail && !isDone && tapCount < kTaps; }
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;

  void TapUIMethod();
  // The taps-left line of the HUD for a number of taps used.
  static std::string TapsLeftText(int used);
  bool done() const { return isDone; }

 private:
  void Landed();
  BoardPress press_;
  bool isDone = false;
  float restingFor_ = 0;
};

}  // namespace ampere::game
