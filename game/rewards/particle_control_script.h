#pragma once
// One burst of coin particles: fired at a point of the screen, then each coin steered in a
// straight line to a coin counter, paying as it arrives (the near-miss reward), or showing on
// the chest's counter coins its case has paid already.
#include <vector>

#include "game/flow/coin_burst.h"
#include "platform/engine.h"

namespace ampere::game {

class ChestController;

class ParticleControlScript : public Behaviour, public CoinBurst {
 public:
  static constexpr int kNearMissPay = 5;
  static constexpr int kChestPay = 10;        // what one chest coin shows on the counter
  static constexpr int kMaxChestCoins = 250;  // the most coins one chest burst flies

  Ref<Animator> levelCompleteAnimator;
  float particleSpeed = 3000;
  float speedIncrement = 0;
  int coinsCount = 8;
  float speed = 0;
  Ref<AudioSource> releaseCoinsSound;
  Ref<AudioSource> coinSound;
  bool fountainSoundPlayed = false;
  float timer = 0;
  float pTime = 0.6f;
  float t = 0;
  bool isLvlComplete = false, moreCoins = false, sliderLerped = false, rewardVideoCoins = false;
  Ref<ParticleSystem> ps;
  Ref<ChestController> chestController;
  bool isNearMiss = true;
  int addCount = 0;
  bool vibrate = false;

  void OnDisable() override;
  void Visit(Fields& f) override;

  void PlayControlledParticles(Vec3 pos, Object* targetUI, bool isRewardVideo, bool lvlComplete,
                               bool isMoreCoins) override;
  Routine PlayCoinParticlesCoroutine(Ref<ParticleSystem> system, Ref<Object> targetUIElement);
  Routine VibrationDelay();

 private:
  // The chest's counter shows the whole payment, whatever ended the flight: all coins landed,
  // the steering ran out, no particle flew, or the screen closed under it.
  void ShowChestPaid();
};

// Authored beside the coin bursts on the reward screens; they take no part in the flight (the
// engine has no 2D contacts, and the one this would hear of has no effect).
class ControlledParticles : public Behaviour {
 public:
  Vec3 targetForParticles{0, 0, 0};
};

class ParticleControl : public Behaviour {
 public:
  void PlayControlParticles(Vec3 pos, Object* targetUI);
};

}  // namespace ampere::game
