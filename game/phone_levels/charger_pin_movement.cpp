/*
 * Drives a charger plug along a spline while the screen is held and lets it coast when released.
 * Update feeds followSpeed to the follower and trims the tube to the distance covered. Hitting an
 * enemy either uses up the player's shield and knocks nearby enemies away, or sets fail, which
 * stops Update for good and shatters the plug.
 */
#include "game/phone_levels/charger_pin_movement.h"

#include <algorithm>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/phone_feedback.h"
#include "game/phone_levels/player.h"

namespace ampere::game {

void ChargerPinMovement::Visit(Fields& f) {
  f("splineFollower", splineFollower)("tubeGenerator", tubeGenerator)("dieAudio", dieAudio);
  f("maxSpeed", maxSpeed)("RbParent", RbParent);
}

void ChargerPinMovement::Start() {
  if (!RbParent) return;
  // The bodies are gathered before their parent is hidden; OnCollisionEnter later hands both to
  // Shatter.
  rb = SwitchedOnBodies(RbParent->object());
  RbParent->object().SetActive(false);
}

void ChargerPinMovement::Update() {
  if (fail) return;
  Input& input = Input::Current();
  UIManager* ui = UIManager::instance.get();
  float dt = Time::deltaTime();
  if (input.GetMouseButton(0) && ui && ui->startgame) {
    // Speed grows by 20 per second while held and drops by 50 per second after release, so from 10
    // the plug stops in 0.2 seconds.
    if (followSpeed < maxSpeed) followSpeed += 20 * dt;
    if (splineFollower) {
      splineFollower->followSpeed = followSpeed;
      splineFollower->follow = true;
    }
  } else {
    // Released, the plug coasts to a stop; it never creeps backwards.
    if (followSpeed > 0) followSpeed = std::max(0.0f, followSpeed - 50 * dt);
    if (splineFollower) splineFollower->followSpeed = followSpeed;
  }
  if (tubeGenerator && splineFollower) tubeGenerator->clipFrom = splineFollower->percent();
}

void ChargerPinMovement::OnCollisionEnter(const Collision& c) {
  if (fail || !c.collider || !c.collider->CompareTag("Enemy")) return;
  Player* phone = Player::instance.get();
  if (phone && phone->hasShield) {
    // The shield covers a single hit, and the run goes on because fail stays false.
    phone->hasShield = false;
    for (Collider* near : Physics::OverlapSphere(transform().position(), 3))
      if (near->CompareTag("Enemy")) {
        // Untagged enemies no longer pass the test at the top, so touching them again does no
        // harm.
        near->object().SetTag("Untagged");
        AddObsForce(*near);
      }
    phone->BreakShield();
    return;
  }
  c.collider->object().SetTag("Untagged");
  if (dieAudio) dieAudio->Play();
  // Needed here because Update returns early once fail is set and would not stop the follower.
  if (splineFollower) splineFollower->follow = false;
  fail = true;
  Object* intact = nullptr;
  // The intact model is taken to be the first child of RbParent's parent, so the order of those
  // children matters.
  if (RbParent && RbParent->parent() && RbParent->parent()->childCount() > 0)
    intact = &RbParent->parent()->GetChild(0)->object();
  Shatter(intact, RbParent ? &RbParent->object() : nullptr, rb, transform().position());
  if (UIManager::instance) UIManager::instance->fail(1.5f);
  VibrateFor(150);
}

void ChargerPinMovement::AddObsForce(Collider& other) {
  Object& o = other.object();
  Rigidbody* body = o.GetComponent<Rigidbody>();
  if (!body) return;
  Animator* anim = o.transform().parent() ? o.GetComponentInParent<Animator>() : o.GetComponent<Animator>();
  // The animator and the parent have to let go first, or they would keep moving the piece while
  // physics pushes it.
  if (anim) anim->SetEnabled(false);
  o.transform().SetParent(nullptr);
  body->SetIsKinematic(false);
  Vec3 d = transform().position() - o.transform().position();
  float len = glm::length(d);
  // Two centres at the same spot give a zero direction instead of a division by zero, which leaves
  // just the upward push.
  d = len > 1e-5f ? d / len : Vec3{0, 0, 0};
  body->SetMass(1);
  body->AddForce(math::Up() * 2.0f, ForceMode::Impulse);
  // The direction points at the plug, so the negative factor pushes away from it: plug at x = 0
  // and obstacle at x = 2 give -1, hence an impulse of +2.
  body->AddForce(d * -2.0f, ForceMode::Impulse);
  body->AddTorque(d * 10.0f, ForceMode::Impulse);
}

AMPERE_COMPONENT(ChargerPinMovement);

}  // namespace ampere::game
