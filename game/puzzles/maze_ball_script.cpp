/*
 * Spreads colour and group numbers between touching balls and reports lost balls to the basket.
 * The grey ball does the work in OnCollisionStay: it counts contact time against a coloured
 * neighbour, or takes over a group from a grey one. The basket's isPinRemoved flag and the static
 * currentGroup are shared by the balls, so one meeting decides the group for those that follow.
 */
#include "game/puzzles/maze_ball_script.h"

#include "game/puzzles/fill_trigger.h"

namespace ampere::game {

int mazeBallScript::currentGroup = 0;

void mazeBallScript::Visit(Fields& f) {
  f("colors", colors)("ballmesh", ballmesh)("no", no)("effect", effect)("startColor", startColor);
  f("delay", delay)("fT", fT)("chargeObj", chargeObj)("callSound", callSound)("groupNo", groupNo);
}

void mazeBallScript::Describe(TypeBuilder<mazeBallScript>& t) {
  t.Op("SetColor", &mazeBallScript::SetColor)
      .Op("PlayeEffect", &mazeBallScript::PlayeEffect)
      .Op("JoinEffect", &mazeBallScript::JoinEffect);
}

void mazeBallScript::Start() {
  // Balls a gate makes at run time find the level's basket themselves.
  if (!fT && object().world()) fT = object().world()->FindObjectOfType<FillTrigger>();
  if (startColor) SetColor();
}

void mazeBallScript::SetColor() {
  if (!colors.empty()) {
    // The upper bound is exclusive: three colours give 0, 1 or 2. The same number later picks the
    // ball's effect, whose list may be shorter, hence the range checks there.
    no = Random::Range(0, static_cast<int>(colors.size()));
    if (ballmesh) ballmesh->material().color = colors[no];
  }
  if (chargeObj) chargeObj->SetActive(true);
}

void mazeBallScript::PlayeEffect() {
  if (no >= 0 && no < static_cast<int>(effect.size()) && effect[no]) {
    ParticleSystem& e = *effect[no];
    e.object().SetActive(true);
    e.Play();
    e.transform().SetParent(nullptr, true);  // the burst outlives the ball
  }
  if (fT) fT->CollectAudio();
}

void mazeBallScript::JoinEffect() {
  if (no >= 0 && no < static_cast<int>(effect.size()) && effect[no]) effect[no]->Play();
}

void mazeBallScript::OnCollisionEnter(const Collision& c) {
  Object& other = c.gameObject();
  if (!other.CompareTag("Enemy") || object().destroying()) return;
  PlayeEffect();
  transform().SetParent(nullptr, true);
  Destroy(&object());  // deferred: the loss check below already leaves this ball out
  if (fT) fT->CheckFail();
}

void mazeBallScript::OnFellOutOfWorld() {
  if (fT) fT->CheckFail();
}

void mazeBallScript::OnCollisionStay(const Collision& c) {
  if (startColor) return;
  Object& other = c.gameObject();
  if (!other.CompareTag("Ball")) return;
  mazeBallScript* them = other.GetComponent<mazeBallScript>();
  if (them && them->startColor) {
    if (!callSound) {
      callSound = true;
      if (fT) fT->CollectAudio();
    }
    // The time is not refilled when contact ends, so brief touches add up. From 0.1 with a 0.02 s
    // step it goes 0.06, 0.02, -0.02, and the third call colours the ball.
    delay -= 2 * Time::fixedDeltaTime();
    if (delay < 0) {
      startColor = true;
      delay = 0.1f;
      SetColor();
      JoinEffect();
    }
  } else if (them && them->groupNo != groupNo) {
    // PullThePin::Pull clears this flag, so the first meeting after each pull picks the group and
    // plays the fall sound once. If a ball of group 1 touches one of group 2, currentGroup becomes
    // 2, and later mismatched balls take 2 as well.
    if (fT && !fT->isPinRemoved) {
      fT->isPinRemoved = true;
      currentGroup = them->groupNo;
      if (fT->BallFallAudio) fT->BallFallAudio->Play();
    }
    groupNo = currentGroup;
  }
}

AMPERE_COMPONENT(mazeBallScript);

}  // namespace ampere::game
