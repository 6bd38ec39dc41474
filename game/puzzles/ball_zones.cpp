/*
 * Removes or reparents bodies as they touch two trigger volumes. After each removal DestroyTrigger
 * asks the linked FillTrigger, if set, to check for a fail.
 */
#include "game/puzzles/ball_zones.h"

#include "game/puzzles/fill_trigger.h"
#include "game/puzzles/maze_ball_script.h"

namespace ampere::game {

void DestroyTrigger::Visit(Fields& f) {
  f("fillTrigger", fillTrigger)("isPullThePin", isPullThePin)("minCount", minCount)("lostBelow", lostBelow);
}

void DestroyTrigger::Start() {
  // Replaces whatever minCount the scene set.
  if (isPullThePin) minCount = 20;
}

void DestroyTrigger::OnTriggerStay(Collider& other) {
  Object& ball = other.object();
  // Stay events repeat while the ball is inside, so one already being destroyed is skipped.
  if (ball.destroying()) return;
  if (lostBelow) {
    Rigidbody* rb = other.attachedRigidbody();
    if (!rb || rb->isKinematic()) return;
    Destroy(&rb->object());
    if (fillTrigger) fillTrigger->CheckFail();
    return;
  }
  if (!ball.CompareTag("Ball")) return;
  if (!isPullThePin) {
    if (auto* b = ball.GetComponent<mazeBallScript>()) b->PlayeEffect();
  } else if (!fillTrigger || fillTrigger->count <= minCount) {
    return;
  }
  Destroy(&ball);
  // A ball lost here may have been the last one in play.
  if (fillTrigger) fillTrigger->CheckFail();
}

void MazeSpaceTrigger::Visit(Fields& f) { f("ballsOutParent", ballsOutParent); }

void MazeSpaceTrigger::OnTriggerExit(Collider& other) {
  Object& ball = other.object();
  if (!ball.CompareTag("Ball") || !ballsOutParent || ball.destroying()) return;
  ball.transform().SetParent(ballsOutParent.get(), true);
}

AMPERE_COMPONENT(DestroyTrigger);
AMPERE_COMPONENT(MazeSpaceTrigger);

}  // namespace ampere::game
