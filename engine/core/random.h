#pragma once
// The one seedable random source of the engine. Same seed, same sequence, on every platform.
#include <cstdint>

namespace ampere {

struct Random {
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);   // min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float value();                                   // [0, 1]
  static uint64_t Next();
};

}  // namespace ampere
