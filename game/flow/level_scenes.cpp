#include "game/flow/level_scenes.h"

#include "platform/engine.h"

namespace ampere::game {

int FirstLevelScene() { return 1; }
int LastLevelScene() { return SceneManager::sceneCountInBuildSettings() - 2; }
bool IsLevelScene(int buildIndex) {
  return buildIndex >= FirstLevelScene() && buildIndex <= LastLevelScene();
}
int RandomLevelScene() {
  if (LastLevelScene() < FirstLevelScene()) return FirstLevelScene();
  return Random::Range(FirstLevelScene(), LastLevelScene() + 1);
}

}  // namespace ampere::game
