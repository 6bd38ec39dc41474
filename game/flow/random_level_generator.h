#pragma once
// The twelve authored lists the random phase draws its levels from. They name scenes, so a scene
// inserted into the list shifts none of them; a name is looked up in the scene list when its
// list is drawn from, and one the list lacks is an error line naming the list and the name.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class randomLevelGenerator : public Behaviour {
 public:
  std::vector<std::string> l1, l2, l3, l4, l5, l6, l7, l8, l9, l10, l11, l12;

  void Visit(Fields& f) override;
  // The build index of a uniformly drawn level of list `randomLevelNo` (1 … 11; any other value
  // takes l12), or -1 (with an error line) when that list names no scene of the scene list.
  int RandomLevel(int randomLevelNo);
};

}  // namespace ampere::game
