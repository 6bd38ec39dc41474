/*
 * Turns the first uncaught phone to enter into one delayed fail request, unless the level is
 * already decided.
 */
#include "game/puzzles/fail_zone.h"

#include "game/flow/ui_manager.h"
#include "game/puzzles/rope_manager.h"

namespace ampere::game {

void FailZone::Visit(Fields& f) { f("delay", delay)("ropes", ropes); }

void FailZone::OnTriggerEnter(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  // The tag may be on the collider's own object or on the body it belongs to.
  Object* phone = other.object().CompareTag("Player")           ? &other.object()
                  : body && body->object().CompareTag("Player") ? &body->object()
                                                                : nullptr;
  if (isFail || !phone) return;
  UIManager* ui = UIManager::instance.get();
  if (!ui || ui->callFail || ui->winEvent || (ropes && ropes->winCount == -10)) return;
  // Set only after the checks above, so an ignored entry does not use up the zone.
  isFail = true;
  phone->SetTag("Untagged");
  Log::Info("A phone missed its charger");
  ui->fail(delay);
}

AMPERE_COMPONENT(FailZone);

}  // namespace ampere::game
