/*
 * Answers which build indices are playable levels, asking the scene manager anew on each call.
 * IsLevelScene is the test that the random draw and the walk down the list both rest on.
 */
#include "game/flow/level_scenes.h"

#include "platform/engine.h"

namespace ampere::game {

int FirstLevelScene() { return 1; }
// With 12 scenes and the menu at index 11 this gives 10; with the menu elsewhere it gives 11.
int LastLevelScene() {
  int last = SceneManager::sceneCountInBuildSettings() - 1;
  return last == SceneManager::BuildIndexOf(kMenuScene) ? last - 1 : last;
}
bool IsLevelScene(int buildIndex) {
  return buildIndex >= FirstLevelScene() && buildIndex <= LastLevelScene() &&
         buildIndex != SceneManager::BuildIndexOf(kMenuScene) && SceneManager::CanOpenScene(buildIndex);
}
int RandomLevelScene() {
  if (LastLevelScene() < FirstLevelScene()) return FirstLevelScene();
  int pick = Random::Range(FirstLevelScene(), LastLevelScene() + 1);
  if (IsLevelScene(pick)) return pick;
  int next = NextLevelScene(pick);
  return next < 0 ? FirstLevelScene() : next;
}
int NextLevelScene(int buildIndex) {
  int first = FirstLevelScene(), count = LastLevelScene() - first + 1;
  for (int i = 0; i < count; ++i) {
    // Adding count keeps the remainder from going negative for an index below first. With levels 1
    // to 10, index 11 wraps to 1. An empty list never enters the loop, so count is not zero here.
    int candidate = first + ((buildIndex - first + i) % count + count) % count;
    if (IsLevelScene(candidate)) return candidate;
  }
  return -1;
}

int LevelPlace(int buildIndex) {
  int menu = SceneManager::BuildIndexOf(kMenuScene);
  bool menuBefore = menu >= FirstLevelScene() && menu < buildIndex;
  // With the menu at index 3, scene 5 is place 4.
  return buildIndex - FirstLevelScene() + 1 - (menuBefore ? 1 : 0);
}

}  // namespace ampere::game
