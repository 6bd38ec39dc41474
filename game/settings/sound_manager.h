#pragma once
// The persistent sound manager: the effect clips (paths under assets/), played once each on
// one audio source.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"

namespace ampere::game {

class SoundManager : public Behaviour {
 public:
  static Ref<SoundManager> instance;
  Ref<AudioSource> AS;
  std::string charge, screenBroken, coinUp, coinAdd, swipeSound, swipeBorderHit, wireTap, brickSound,
      breackSound, wall;
  std::vector<std::string> bottleSounds;

  void Awake() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<SoundManager>& t);

  void PlaySound(const std::string& audioClip);
  void PlayBottle();
};

}  // namespace ampere::game
