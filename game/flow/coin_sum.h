#pragma once
// Coin arithmetic saturates at the int range instead of wrapping round: every credit, charge
// and multiplied reward goes through these, so no stored or authored number can turn a payment
// negative.
#include <algorithm>
#include <climits>

namespace ampere::game {

inline int CoinSum(long long a, long long b) {
  return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
}

inline int CoinProduct(int a, int b) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) * b, INT_MIN, INT_MAX));
}

}  // namespace ampere::game
