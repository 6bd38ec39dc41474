/*
 * Drives UIManager from presses alone: one press starts play, a later one schedules the win or the
 * fail, and done_ then blocks further presses so that only one outcome is scheduled.
 */
#include "game/flow/tap_level.h"

#include "engine/input/input.h"
#include "engine/serialize/fields.h"
#include "game/flow/ui_manager.h"

namespace ampere::game {

void TapLevel::Visit(Fields& f) { f("winDelay", winDelay)("failDelay", failDelay); }

void TapLevel::Update() {
  UIManager* ui = UIManager::instance.get();
  Input& input = Input::Current();
  if (!ui || done_ || !input.GetMouseButtonDown(0)) return;
  if (!ui->startgame) {
    ui->GameStart();
    return;
  }
  done_ = true;
  if (input.mousePosition().y > input.screenHeight() / 2.0f)
    ui->win(winDelay);
  else
    ui->fail(failDelay);
}

AMPERE_COMPONENT(TapLevel);

}  // namespace ampere::game
