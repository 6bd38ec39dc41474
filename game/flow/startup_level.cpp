#include "game/flow/startup_level.h"

#include "game/flow/level_position.h"
#include "game/flow/level_scenes.h"

namespace ampere::game {

int StartupLevel::Pick() {
  LevelPosition at = LevelPosition::Stored();
  // In the random phase: a random level scene. The boot scene and the menu are never picked, so
  // start-up cannot come back here.
  if (at.randomPhase()) return RandomLevelScene();
  return at.ListedScene();
}

void StartupLevel::Open() {
  if (load_) return;
  int scene = Pick();
  if (!IsLevelScene(scene)) {
    Log::Error("start-up: no level scene of build.json can be opened (see the errors above); quitting");
    Application::Quit(1);
    return;
  }
  load_ = SceneManager::LoadSceneAsync(scene);
}

void StartupLevel::Poll() {
  if (!load_ || !load_->failed()) return;
  // The failed scene is no longer a level scene, so the next pick is another one.
  load_.reset();
  Open();
}

}  // namespace ampere::game
