/*
 * Turns the stored pair of numbers into the scene to open and the number to show, and works out
 * the pair that follows a win. Completed returns a new position, so progress is kept once the
 * caller calls Store on it.
 */
#include "game/flow/level_position.h"

#include <algorithm>

#include "game/flow/level_scenes.h"
#include "platform/engine.h"

namespace ampere::game {

namespace {
// Far below INT_MAX, so the level number can always grow by one.
constexpr int kMaxLevelNumber = 1'000'000'000;
}  // namespace

LevelPosition LevelPosition::Stored() {
  return {std::clamp(Prefs::GetInt("levelnumber", 1), 1, kMaxLevelNumber), Prefs::GetInt("level", 1)};
}

void LevelPosition::Store() const {
  Prefs::SetInt("level", buildIndex);
  Prefs::SetInt("levelnumber", levelNumber);
}

bool LevelPosition::randomPhase() const { return buildIndex > LastLevelScene(); }

int LevelPosition::ListedScene() const {
  // An index below the first level, such as 0, is raised to it before the search.
  int level = std::max(buildIndex, FirstLevelScene());
  if (IsLevelScene(level)) return level;
  int next = NextLevelScene(level);
  return next < 0 ? level : next;
}

int LevelPosition::ShownOn(int openIndex) const {
  if (randomPhase() || !IsLevelScene(openIndex) || openIndex == ListedScene()) return levelNumber;
  return LevelPlace(openIndex);
}

LevelPosition LevelPosition::Completed(int openIndex, int step) const {
  // With the last level at 10, finishing 10 with step 1 gives 11, which is the random phase; from
  // then on it stays 11 whichever scene was open.
  int next = randomPhase() ? LastLevelScene() + 1 : openIndex + step;
  return {std::min(levelNumber, kMaxLevelNumber - 1) + 1, next};
}

}  // namespace ampere::game
