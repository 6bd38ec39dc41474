#pragma once
// The persistent sound manager: the effect clips, played once each on one audio source. Its
// source varies each play a little (authored on it); coins heard in a quick run climb a scale.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class SoundManager : public Behaviour {
 public:
  static Ref<SoundManager> instance;
  Ref<AudioSource> AS;
  AssetRef<AudioClip> charge, screenBroken, coinUp, coinAdd, swipeSound, swipeBorderHit, wireTap, brickSound,
      breackSound, wall;
  std::vector<AssetRef<AudioClip>> bottleSounds;
  AssetRef<AudioClip> button;  // every interface button's press

  void Awake() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<SoundManager>& t);

  void PlaySound(const AssetRef<AudioClip>& audioClip);
  void PlayBottle();
  // One coin of a burst flying home: a coin sound, a step higher than the last one in the run.
  void PlayCoin();

  // A coin follows the last one closely enough to climb above it.
  static constexpr float kCoinRunGap = 0.6f;
  // Quicker coins than this share one sound, so a big burst does not pile up voices.
  static constexpr float kCoinSpacing = 0.07f;

 private:
  float CoinPitch(const std::shared_ptr<AudioClip>& clip);
  std::shared_ptr<AudioClip> lastCoin_;
  float lastCoinTime_ = -1e9f;
  int coinStep_ = 0;
};

}  // namespace ampere::game
