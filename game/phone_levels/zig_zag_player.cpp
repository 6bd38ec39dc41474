/*
 * Runs the plug along the board, with taps reaching Turn at once or, when kept, through
 * OnTriggerEnter at the next corner. The plug moves only while startGame is set and stop is clear.
 * A corner without a kept tap reverses both flags; HelpWait then clears stop, and the next tap
 * restarts the run. StopTrigger sets stop and hands over to the ChargerPin found in Start.
 */
#include "game/phone_levels/zig_zag_player.h"

#include "game/flow/ui_manager.h"
#include "game/phone_levels/charger_pin.h"
#include "game/phone_levels/create_spline1.h"
#include "game/phone_levels/phone_feedback.h"
#include "game/phone_levels/tile_script.h"
#include "platform/tween.h"

namespace ampere::game {

void ZigZagPlayer::Visit(Fields& f) {
  f("tapHelp", tapHelp)("direction", direction)("speed", speed)("changeDirection", changeDirection);
  f("startGame", startGame)("createSpline1", createSpline1)("chatgerPin", chatgerPin)("stop", stop)("tS", tS);
  f("keepsTapForCorner", keepsTapForCorner);
}

void ZigZagPlayer::Describe(TypeBuilder<ZigZagPlayer>& t) {
  t.Op("HelpWait", &ZigZagPlayer::HelpWait).Op("TapSound", &ZigZagPlayer::TapSound);
}

void ZigZagPlayer::Start() {
  // The wire's fixed start and its moving end, both where the plug stands.
  if (createSpline1) {
    createSpline1->SplinePoint();
    createSpline1->SplinePoint();
  }
  cp = object().GetComponentInChildren<ChargerPin>();
}

void ZigZagPlayer::Update() {
  UIManager* ui = UIManager::instance.get();
  if (!ui || !ui->startgame) return;
  if (Input::Current().GetMouseButtonDown(0) && !stop) {
    // A second tap turns at once but leaves tapKept set, so the next corner still uses the kept
    // one.
    if (keepsTapForCorner && startGame && !tapKept) {
      tapKept = true;  // answered at the next corner, where the plug turns without waiting
      TapSound();
    } else {
      Turn();
    }
  }
  if (startGame && !stop) transform().Translate(direction * speed * Time::deltaTime(), Space::Self);
}

void ZigZagPlayer::Turn() {
  if (tS && !tS->isActiveAndEnabled()) tS->SetEnabled(true);
  startGame = true;
  // The old value picks the heading: false gives +z with yaw 180, true gives -x with yaw 90.
  bool wasSet = changeDirection;
  changeDirection = !changeDirection;
  direction = wasSet ? Vec3{-1, 0, 0} : Vec3{0, 0, 1};
  float yaw = wasSet ? 90.0f : 180.0f;
  if (chatgerPin) {
    // Ends a turn still running, so two quick taps don't leave two tweens rotating the pin.
    tween::Kill(*chatgerPin);
    tween::Rotate(*chatgerPin, {0, yaw, 0}, 0.15f);
  }
  if (createSpline1)
    for (int i = 0; i < 3; ++i) createSpline1->SplinePoint();  // the corner
  TapSound();
  if (tapHelp) tapHelp->SetActive(false);
}

void ZigZagPlayer::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("StopTrigger")) {
    stop = true;
    if (tS) tS->SetEnabled(false);
    if (cp) cp->StartChargeAim();
  } else if (other.CompareTag("DirectionTrigger") && tapKept) {
    tapKept = false;
    other.SetEnabled(false);
    Turn();
  } else if (other.CompareTag("DirectionTrigger")) {
    stop = true;
    // With startGame false, the next tap bypasses the keeping branch and calls Turn.
    startGame = false;
    other.SetEnabled(false);
    if (tapHelp) tapHelp->SetActive(true);
    // Until this fires, stop makes Update ignore taps.
    Invoke("HelpWait", 0.08f);
    if (tS) tS->SetEnabled(false);
  }
}

void ZigZagPlayer::HelpWait() { stop = false; }

void ZigZagPlayer::TapSound() { VibratePopPulse(); }

AMPERE_COMPONENT(ZigZagPlayer);

}  // namespace ampere::game
