#include "game/phone_levels/off_board_fail.h"

#include "game/flow/ui_manager.h"
#include "game/phone_levels/required_refs.h"

namespace ampere::game {

void OffBoardFail::Visit(Fields& f) {
  f("phone", phone)("min", min)("max", max)("delay", delay);
  RequireRef(f, "phone", phone);
}

bool OffBoardFail::Outside(Vec3 p) const {
  return p.x < min.x || p.y < min.y || p.z < min.z || p.x > max.x || p.y > max.y || p.z > max.z;
}

void OffBoardFail::Update() {
  UIManager* ui = UIManager::instance.get();
  // A phone the world's floor took away (destroyed) has left the board too.
  if (gone_ || !ui || (phone && !Outside(phone->position()))) return;
  gone_ = true;
  if (ui->callFail || ui->winEvent) return;  // the level is already ending
  Log::Info("The phone left the board");
  ui->fail(delay);
}

AMPERE_COMPONENT(OffBoardFail);

}  // namespace ampere::game
