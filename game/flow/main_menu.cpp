#include "game/flow/main_menu.h"

#include "game/flow/level_scenes.h"
#include "platform/engine.h"
#include "platform/publisher_sdk.h"

namespace ampere::game {

using Korrin::ZelkPlugins::Tuvo_RemoteConfigHelper;

void MainMenu::Awake() {
  Ref<MainMenu> self(this);
  subscription_ = Tuvo_RemoteConfigHelper::OnRemoteReady().Add([self] {
    if (self) self->LoadMainGameScene();
  });
}

void MainMenu::Start() {
  if (Tuvo_RemoteConfigHelper::IsRemoteReady()) LoadMainGameScene();
}

void MainMenu::OnDestroy() {
  if (subscription_) Tuvo_RemoteConfigHelper::OnRemoteReady().Remove(subscription_);
  subscription_ = 0;
}

void MainMenu::Describe(TypeBuilder<MainMenu>& t) { t.Op("LoadMainGameScene", &MainMenu::LoadMainGameScene); }

int MainMenu::StartupLevelScene() {
  int level = Prefs::GetInt("level", 1);
  // Past the regular levels (or pointing at the menu itself): a random level scene. The boot
  // scene and the menu are never picked, so start-up cannot come back here.
  if (level > LastLevelScene()) return RandomLevelScene();
  if (level < FirstLevelScene()) return FirstLevelScene();
  return level;
}

void MainMenu::LoadMainGameScene() {
  if (loading_) return;
  loading_ = true;
  SceneManager::LoadSceneAsync(StartupLevelScene());
}

AMPERE_COMPONENT(MainMenu);

}  // namespace ampere::game
