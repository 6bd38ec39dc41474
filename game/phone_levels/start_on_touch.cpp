#include "game/phone_levels/start_on_touch.h"

#include "game/flow/ui_manager.h"
#include "game/phone_levels/goal_pass.h"
#include "platform/engine.h"

namespace ampere::game {

void StartOnTouch::Update() {
  UIManager* ui = UIManager::instance.get();
  if (!ui || ui->startgame || !Input::Current().GetMouseButtonDown(0)) return;
  // The press that skips the camera's pass at the start is not the level's first press.
  if (GoalPass::HoldsPress()) return;
  // Opening a shop or the settings does not start the level.
  if (EventSystem* events = EventSystem::current(); events && events->IsPointerOverControl()) return;
  ui->GameStart();
}

AMPERE_COMPONENT(StartOnTouch);

}  // namespace ampere::game
