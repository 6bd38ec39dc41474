/*
 * Tries the menu first and hands over to level_ when the menu cannot be opened, either at once in
 * Awake or later, when Update finds that its load has failed. Update then polls level_ each frame.
 */
#include "game/flow/load_scene.h"

#include "game/flow/level_scenes.h"
#include "platform/engine.h"

namespace ampere::game {

void LoadScene::Awake() {
  menu_ = SceneManager::BuildIndexOf(kMenuScene);
  if (SceneManager::CanOpenScene(menu_)) {
    SceneManager::LoadScene(menu_);
    return;
  }
  WithoutMenu();
}

void LoadScene::Update() {
  // Still here with the menu marked unopenable: its file failed to load.
  if (menu_ >= 0 && !SceneManager::CanOpenScene(menu_)) WithoutMenu();
  level_.Poll();
}

void LoadScene::WithoutMenu() {
  Log::Error(menu_ < 0 ? "build.json lists no MainMenu scene: opening the level without the menu"
                       : "the MainMenu scene cannot be opened: opening the level without the menu");
  // Cleared after the message has read it; -1 also stops Update from falling back again on the
  // next frame.
  menu_ = -1;
  level_.Open();
}

AMPERE_COMPONENT(LoadScene);

}  // namespace ampere::game
