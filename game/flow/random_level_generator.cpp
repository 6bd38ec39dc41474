/*
 * Draws a build index from one of the authored lists. The caller supplies the list number:
 * UIManager stores it and moves it on after each draw.
 */
#include "game/flow/random_level_generator.h"

#include "platform/engine.h"

namespace ampere::game {

void randomLevelGenerator::Visit(Fields& f) {
  f("l1", l1)("l2", l2)("l3", l3)("l4", l4)("l5", l5)("l6", l6)("l7", l7)("l8", l8)("l9", l9)("l10", l10)(
      "l11", l11)("l12", l12);
}

int randomLevelGenerator::RandomLevel(int randomLevelNo) {
  std::vector<int>* lists[] = {&l1, &l2, &l3, &l4, &l5, &l6, &l7, &l8, &l9, &l10, &l11};
  // Number 3 reads lists[2], which is l3; 12, 0 or a damaged stored number lands on l12.
  std::vector<int>& list = randomLevelNo >= 1 && randomLevelNo <= 11 ? *lists[randomLevelNo - 1] : l12;
  if (list.empty()) {
    Log::Error(Str("randomLevelGenerator: list ",
                   randomLevelNo >= 1 && randomLevelNo <= 11 ? randomLevelNo : 12, " of ", object().Path(),
                   " is empty"));
    return -1;
  }
  return list[Random::Range(0, static_cast<int>(list.size()))];
}

AMPERE_COMPONENT(randomLevelGenerator);

}  // namespace ampere::game
