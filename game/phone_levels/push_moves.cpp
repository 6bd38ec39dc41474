/*
 * Counts moves down through Moved and, once none are left, watches the board each frame until it
 * either sees the charger's collider switched off or requests the fail. Both outcomes set over_,
 * which ends the watching, so the fail is requested at most once.
 */
#include "game/phone_levels/push_moves.h"

#include "game/flow/ui_manager.h"
#include "game/phone_levels/required_refs.h"
#include "game/phone_levels/swipe_contrl.h"

namespace ampere::game {

Ref<PushMoves> PushMoves::instance;

void PushMoves::Visit(Fields& f) {
  f("moves", moves)("movesText", movesText)("charger", charger)("settle", settle);
  RequireRef(f, "charger", charger);
}

void PushMoves::Awake() {
  // The first board to wake keeps the slot while it lives.
  if (!instance) instance = this;
}

void PushMoves::Start() {
  if (movesText) movesText->SetText(MovesLeftText(moves));
}

std::string PushMoves::MovesLeftText(int left) {
  if (left <= 0) return "NO MOVES LEFT!";
  return std::to_string(left) + (left == 1 ? " MOVE LEFT" : " MOVES LEFT");
}

void PushMoves::Moved() {
  if (moves > 0) --moves;
  if (movesText) movesText->SetText(MovesLeftText(moves));
}

void PushMoves::Update() {
  if (over_ || moves > 0) return;
  if (charger && !charger->enabled()) {
    over_ = true;  // charged: the win is on its way
    return;
  }
  bool resting = true;
  for (swipeContrl* piece : object().world()->FindObjectsOfType<swipeContrl>())
    if (piece->isMoving) resting = false;
  // Any moving piece restarts the clock, so rest must be unbroken: with settle at 1.5, a slide
  // after 1.4 s of rest costs another full 1.5 s.
  restingFor_ = resting ? restingFor_ + Time::deltaTime() : 0;
  if (restingFor_ < settle) return;
  over_ = true;
  Log::Info("Out of moves");
  if (UIManager* ui = UIManager::instance.get()) ui->fail(0.5f);
}

AMPERE_COMPONENT(PushMoves);

}  // namespace ampere::game
