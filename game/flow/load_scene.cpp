#include "game/flow/load_scene.h"

#include "platform/engine.h"

namespace ampere::game {

void LoadScene::Awake() { SceneManager::LoadScene("MainMenu"); }

AMPERE_COMPONENT(LoadScene);

}  // namespace ampere::game
