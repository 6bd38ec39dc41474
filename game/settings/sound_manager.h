#pragma once
// The persistent sound manager: the effect clips, played once each on one audio source.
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

  void Awake() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<SoundManager>& t);

  void PlaySound(const AssetRef<AudioClip>& audioClip);
  void PlayBottle();
};

}  // namespace ampere::game
