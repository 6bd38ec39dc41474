/*
 * Counts how long a running level has had no input left and no motion, and fails it through
 * UIManager once that lasts kStillSeconds. Any motion, usable input or ending already under way
 * sets the count back to zero.
 */
#include "game/flow/stall_watch.h"

#include "game/flow/level_mechanic.h"
#include "game/flow/ui_manager.h"

namespace ampere::game {

bool StallWatch::SomethingMoves() {
  World& world = *object().world();
  for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>())
    if (!rb->isKinematic() && glm::length(rb->velocity()) > kMovingSpeed) return true;
  // The phone is often carried by its mechanic (a kinematic body moved along a path).
  Object* phone = world.FindWithTag("Player");
  if (!phone) {
    phoneSeen_ = false;
    return false;
  }
  Vec3 at = phone->transform().position();
  // The first sighting counts as motion, since there is no earlier place to compare with. After
  // that the step is measured per call, not per second.
  bool moved = !phoneSeen_ || glm::length(at - phoneAt_) > kPhoneStep;
  phoneAt_ = at;
  phoneSeen_ = true;
  return moved;
}

void StallWatch::Update() {
  UIManager* ui = UIManager::instance.get();
  if (failed_ || !ui || !ui->startgame || ui->callFail || ui->callWin || ui->winEvent) {
    stillFor_ = 0;
    return;
  }
  std::vector<LevelMechanic*> mechanics = object().world()->FindObjectsOfType<LevelMechanic>();
  // A level without mechanics is never spent, so it cannot fail here.
  bool spent = !mechanics.empty();
  for (LevelMechanic* m : mechanics)
    if (m->AcceptsInput()) spent = false;
  bool moving = SomethingMoves();  // every frame, so the phone's last position stays current
  if (!spent || moving) {
    stillFor_ = 0;
    return;
  }
  stillFor_ += Time::deltaTime();
  if (stillFor_ < kStillSeconds) return;
  // Set before the call so that the fail path is taken once.
  failed_ = true;
  Log::Info("Nothing moves and no input is left: the level is lost");
  ui->fail(0.5f);
}

AMPERE_COMPONENT(StallWatch);

}  // namespace ampere::game
