#pragma once
// The twelve authored lists of build indices the random phase draws its levels from.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class randomLevelGenerator : public Behaviour {
 public:
  std::vector<int> l1, l2, l3, l4, l5, l6, l7, l8, l9, l10, l11, l12;

  void Visit(Fields& f) override;
  // A uniformly drawn element of list `randomLevelNo` (1 … 11; any other value takes l12), or
  // -1 (with an error line) when that list is empty.
  int RandomLevel(int randomLevelNo);
};

}  // namespace ampere::game
