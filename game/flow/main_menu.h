#pragma once
// The menu scene's behaviour: waits for the remote configuration, then opens the level scene
// the stored progress names. When the configuration was ready before the menu opened (the
// event is raised once per run), it goes on at once instead of waiting for ever.
#include "game/flow/startup_level.h"
#include "platform/engine.h"

namespace ampere::game {

class MainMenu : public Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Describe(TypeBuilder<MainMenu>& t);

  void LoadMainGameScene();
  // The build index the start-up opens for the stored "level": a level scene always.
  static int StartupLevelScene() { return StartupLevel::Pick(); }

 private:
  int subscription_ = 0;
  StartupLevel level_;
};

}  // namespace ampere::game
