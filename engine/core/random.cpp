/*
 * Holds one generator state for the whole program, from which integer and float draws both come.
 * Each draw advances it, so an extra call anywhere shifts what later callers get.
 */
#include "engine/core/random.h"

#include <chrono>

namespace ampere {
namespace {
// xoshiro256** seeded through splitmix64: small, fast and the same everywhere.
uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
  // Seed 0 takes the clock instead, so it does not repeat a sequence.
  if (seed == 0) seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
  for (auto& v : s) v = SplitMix(seed);
}

uint64_t Random::Next() {
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range draws nothing and leaves the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the span can exceed an int: -2147483648 to 2147483647 gives 4294967295.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

// The top 24 bits over their largest value, so both 0 and 1 can come out.
float Random::value() { return static_cast<float>((Next() >> 40) / static_cast<double>((1ull << 24) - 1)); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace ampere
