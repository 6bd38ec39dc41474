/*
 * Moves the carrier in one of two ways each frame: while the press is held at a pin it circles the
 * pin; otherwise, once started, it runs straight ahead. The pin and auto-turn zones write the
 * fields that Update reads, so a swing has a centre only between entering and leaving a pin.
 * Reaching the finish or a fail collider sets stop, which ends both movements.
 */
#include "game/phone_levels/drift.h"

#include <algorithm>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/player.h"
#include "platform/tween.h"

namespace ampere::game {

void Drift::Visit(Fields& f) {
  f("target", target)("speed", speed)("rotateSpeed", rotateSpeed)("turnValue", turnValue)("direction",
                                                                                          direction);
  f("start", start)("isPin", isPin)("isAutoTurn", isAutoTurn)("lineRenderer", lineRenderer);
  f("winCamera", winCamera)("stop", stop)("help", help)("stopAtExit", stopAtExit);
}

float Drift::SwingLeft() const {
  // Degrees still to swing, the swing's way round, to the exit heading; a little past it (the
  // last frame's step) counts as there.
  float left = math::Repeat(direction * (turnValue - transform().eulerAngles().y), 360);
  // Turning to 90 with direction 1, a yaw of 30 leaves 60; a yaw of 93 gives -3, which wraps to
  // 357 and is taken as 0 rather than nearly a full circle.
  return left > 330 ? 0.0f : left;
}

void Drift::Start() { audioSource = object().GetComponent<AudioSource>(); }

void Drift::Update() {
  if (stop) return;
  Input& input = Input::Current();
  UIManager* ui = UIManager::instance.get();
  float dt = Time::deltaTime();
  if (input.GetMouseButtonDown(0) && ui && ui->startgame) start = true;
  if (input.GetMouseButton(0) && isPin && target) {
    // A snap still running from the last release would fight the swing.
    tween::Kill(transform());
    // Only these four exit headings swing with direction 1; others, such as 0 or -90, swing with
    // -1.
    direction = turnValue == 90 || turnValue == 180 || turnValue == 270 || turnValue == 360 ? 1 : -1;
    float step = rotateSpeed * dt;
    // A pin that stops the swing at its exit heading: holding on waits there, on the tether.
    if (stopAtExit) step = std::min(step, SwingLeft());
    transform().RotateAround(target->position(), math::Up(), step * direction);
    if (lineRenderer) {
      lineRenderer->SetEnabled(true);
      lineRenderer->SetPositionCount(2);
      lineRenderer->SetPosition(0, transform().position());
      lineRenderer->SetPosition(1, target->position());
    }
    if (input.GetMouseButtonDown(0) && audioSource) audioSource->Play();
    // Leaving here skips the forward drive and keeps the tether line on.
    return;
  }
  if (start) {
    if (input.GetMouseButtonUp(0) && isAutoTurn)
      tween::Rotate(transform(), {0, turnValue, 0}, 0.3f).SetEase(Ease::Linear);
    transform().Translate(math::Forward() * speed * dt, Space::Self);
  }
  if (lineRenderer) lineRenderer->SetEnabled(false);
}

void Drift::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("FinishLine")) {
    stop = true;
    tween::Move(transform(), other.transform().position(), 1);
    if (winCamera) winCamera->SetActive(true);
  } else if (other.CompareTag("FailCollider") && !isFail) {
    isFail = true;
    stop = true;
    if (Player::instance) Player::instance->BrokenScreen();
    if (auto* own = object().GetComponent<Collider>()) own->SetIsTrigger(false);
    if (auto* body = object().GetComponent<Rigidbody>()) {
      // The body must be freed and non-kinematic before the forces below, which would not move a
      // kinematic one.
      body->ClearConstraints();
      body->SetIsKinematic(false);
      body->SetMass(1);
      body->AddExplosionForce(50, {0, 1, 0}, 50);
      body->AddForce(math::Up() * 2.0f, ForceMode::Impulse);
      body->AddTorque(math::Up() * 2.0f, ForceMode::Impulse);
    }
  }
}

AMPERE_COMPONENT(Drift);

}  // namespace ampere::game
