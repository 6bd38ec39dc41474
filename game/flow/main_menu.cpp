/*
 * Opens the level when the remote configuration is ready, by event or by the check in Start. Both
 * may fire, since StartupLevel::Open ignores a call while it holds a load.
 */
#include "game/flow/main_menu.h"

#include "platform/engine.h"
#include "platform/publisher_sdk.h"

namespace ampere::game {

using Korrin::ZelkPlugins::Tuvo_RemoteConfigHelper;

void MainMenu::Awake() {
  // The handler tests this Ref, so an event raised after the menu is gone does nothing.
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

void MainMenu::Update() { level_.Poll(); }

void MainMenu::LoadMainGameScene() { level_.Open(); }

AMPERE_COMPONENT(MainMenu);

}  // namespace ampere::game
