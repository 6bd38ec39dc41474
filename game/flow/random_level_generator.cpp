/*
 * Draws a level from one of twelve authored name lists. Names are resolved to build indices on
 * each draw, and those that resolve form the pool, so a bad name costs an error line and not the
 * draw.
 */
#include "game/flow/random_level_generator.h"

#include "platform/engine.h"

namespace ampere::game {

void randomLevelGenerator::Visit(Fields& f) {
  f("l1", l1)("l2", l2)("l3", l3)("l4", l4)("l5", l5)("l6", l6)("l7", l7)("l8", l8)("l9", l9)("l10", l10)(
      "l11", l11)("l12", l12);
}

int randomLevelGenerator::RandomLevel(int randomLevelNo) {
  std::vector<std::string>* lists[] = {&l1, &l2, &l3, &l4, &l5, &l6, &l7, &l8, &l9, &l10, &l11, &l12};
  // 0, 12 and -3 all select l12, so the index into lists stays within 0 to 11.
  int number = randomLevelNo >= 1 && randomLevelNo <= 11 ? randomLevelNo : 12;
  std::vector<int> levels;
  for (const std::string& scene : *lists[number - 1]) {
    int index = SceneManager::BuildIndexOf(scene);
    if (index < 0)
      Log::Error(Str("randomLevelGenerator: l", number, " of ", object().Path(), " names \"", scene,
                     "\", which build.json does not list; it is left out"));
    else
      levels.push_back(index);
  }
  if (levels.empty()) {
    Log::Error(Str("randomLevelGenerator: l", number, " of ", object().Path(), " names no listed scene"));
    return -1;
  }
  // The upper bound is exclusive. A scene named twice is in the pool twice and is drawn twice as
  // often.
  return levels[Random::Range(0, static_cast<int>(levels.size()))];
}

AMPERE_COMPONENT(randomLevelGenerator);

}  // namespace ampere::game
