/*
 * Turns presses on a pin into a single Pull, lets grey balls pick up colour by contact, and
 * applies what a falling hazard does to whatever it hits. Pull only sets state: the basket reads
 * isDone to know whether the player can still act, and the balls read the flag cleared on the
 * basket. A PullThePinBall that has been touched long enough asks the one PullThePinManager for
 * its colour.
 */
#include "game/puzzles/pull_the_pin.h"

#include "game/flow/ui_manager.h"
#include "game/phone_levels/player.h"
#include "game/puzzles/fill_trigger.h"
#include "game/puzzles/fullphone.h"
#include "game/puzzles/maze_ball_script.h"

namespace ampere::game {

Ref<PullThePinManager> PullThePinManager::instance;

void PullThePin::Visit(Fields& f) {
  f("animator", animator)("sound", sound)("helpCanvas", helpCanvas)("timer", timer)("isDone", isDone)("ft",
                                                                                                      ft);
}

void PullThePin::OnMouseDown() { timer = 0.1f; }

void PullThePin::OnMouseDrag() {
  // Each press refills the timer, and holding runs it down frame by frame before pulling. The
  // release calls Pull again, which isDone turns into a no-op.
  if (timer > 0) {
    timer -= Time::deltaTime();
    return;
  }
  Pull();
}

void PullThePin::OnMouseUp() { Pull(); }

void PullThePin::Pull() {
  if (isDone) return;
  isDone = true;
  if (animator) animator->SetEnabled(true);
  if (sound) sound->Play();
  // Rearms the group choice and the fall sound in mazeBallScript::OnCollisionStay for the balls
  // this pin lets go.
  if (ft) ft->isPinRemoved = false;
  if (helpCanvas) helpCanvas->SetActive(false);
}

void PinTouchArea::Visit(Fields& f) { f("pin", pin); }
void PinTouchArea::OnMouseDown() {
  // The press is forwarded by a plain call, so a pin that is inactive or disabled has to be ruled
  // out here.
  if (pin && pin->isActiveAndEnabled()) pin->OnMouseDown();
}
void PinTouchArea::OnMouseDrag() {
  if (pin && pin->isActiveAndEnabled()) pin->OnMouseDrag();
}
void PinTouchArea::OnMouseUp() {
  if (pin && pin->isActiveAndEnabled()) pin->OnMouseUp();
}

void PullThePinBall::Visit(Fields& f) { f("active", active)("delay", delay); }

void PullThePinBall::OnCollisionStay(const Collision& c) {
  if (active || !c.gameObject().CompareTag("Ball")) return;
  // Only a ball that shows a colour passes it on; a grey one in play colours nothing.
  if (auto* them = c.gameObject().GetComponent<mazeBallScript>(); them && !them->startColor) return;
  delay -= 2 * Time::fixedDeltaTime();
  if (delay >= 0) return;
  active = true;
  delay = 0.1f;
  // With this tag the ball can pass colour on to others, and the basket's trigger accepts it.
  object().SetTag("Ball");
  if (PullThePinManager* m = PullThePinManager::instance.get()) m->ActiveBall(object());
}

void PullThePinManager::Visit(Fields& f) { f("colors", colors); }
void PullThePinManager::Awake() {
  if (!instance) instance = this;
}
void PullThePinManager::OnDestroy() {
  // Only the registered manager clears the slot, so destroying a duplicate leaves the first one in
  // place.
  if (instance.get() == this) instance = nullptr;
}

void PullThePinManager::ActiveBall(Object& ball) {
  if (colors.empty()) return;
  Color c = colors[Random::Range(0, static_cast<int>(colors.size()))];
  if (auto* ms = ball.GetComponent<mazeBallScript>()) {
    // The basket counts coloured balls: the ball now is one.
    ms->startColor = true;
    if (ms->ballmesh) {
      ms->ballmesh->material().color = c;
      return;
    }
  }
  if (auto* mesh = ball.GetComponentInChildren<MeshRenderer>()) mesh->material().color = c;
}

void PinEnemy::OnCollisionEnter(const Collision& c) {
  Object& other = c.gameObject();
  if (other.CompareTag("Enemy")) {
    if (Transform* child = other.transform().GetChild(0)) {
      child->object().SetActive(true);
      // Detached before the Destroy below, since a child would go with its parent.
      child->SetParent(nullptr, true);
    }
    Destroy(&other);
    Destroy(&object());
  }
  UIManager* ui = UIManager::instance.get();
  if (other.CompareTag("Player") && Player::instance && !(ui && ui->callWin)) {  // a charged phone stays put
    Player::instance->BrokenScreen();
    Player::instance->AddPhoneForce();
  }
  if (other.CompareTag("Full")) {
    // The object lingers for two seconds; without the tag, further hits in that time do not repeat
    // this branch.
    other.SetTag("Untagged");
    if (Transform* child = other.transform().GetChild(0))
      if (auto* phone = child->object().GetComponent<fullphone>()) phone->BrokenScreen();
    Destroy(&other, 2);
  }
}

AMPERE_COMPONENT(PullThePin);
AMPERE_COMPONENT(PinTouchArea);
AMPERE_COMPONENT(PullThePinBall);
AMPERE_COMPONENT(PullThePinManager);
AMPERE_COMPONENT(PinEnemy);

}  // namespace ampere::game
