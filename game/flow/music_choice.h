#pragma once
// Names the background loop for the screen it sits on (the menu, a level, the win screens):
// when its object shows, the persistent music changes to that loop.
#include "platform/engine.h"

namespace ampere::game {

class MusicChoice : public Behaviour {
 public:
  AssetRef<AudioClip> clip;

  void Visit(Fields& f) override;
  void OnEnable() override;
};

}  // namespace ampere::game
