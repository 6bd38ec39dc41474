#pragma once
// What the level controller needs of a coin burst (the near-miss coins): the coin particle
// script implements it.
#include "platform/engine.h"

namespace ampere::game {

class CoinBurst {
 public:
  virtual ~CoinBurst() = default;
  virtual void PlayControlledParticles(Vec3 startPosition, Object* target, bool isRv, bool isLevelComplete,
                                       bool isMoreCoins) = 0;
};

}  // namespace ampere::game
