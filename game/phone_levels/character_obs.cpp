/*
 * Starts a character on its spline with its bodies held kinematic, then hands them to physics on
 * the first hit by the player. Start gathers the bodies before it calls IsKinematic, which works
 * through that list in both directions.
 */
#include "game/phone_levels/character_obs.h"

#include "game/phone_levels/phone_feedback.h"

namespace ampere::game {

void characterObs::Visit(Fields& f) {
  f("sF", sF)("moveSpeed", moveSpeed)("charAnim", charAnim)("animNo", animNo);
}

void characterObs::Describe(TypeBuilder<characterObs>& t) { t.Op("IsKinematic", &characterObs::IsKinematic); }

void characterObs::Start() {
  if (charAnim) charAnim->SetInteger("animno", animNo);
  if (sF) sF->followSpeed = moveSpeed;
  if (charAnim) rbs = SwitchedOnBodies(charAnim->object());
  IsKinematic(true);
}

void characterObs::IsKinematic(bool on) {
  for (const Ref<Rigidbody>& r : rbs) {
    Rigidbody* b = r.get();
    if (!b) continue;
    if (on) {
      b->SetIsKinematic(true);
      continue;
    }
    // The follower and the animator have to stop, or they would go on driving the pose against the
    // physics. This happens inside the loop, so with no live body in the list both keep running.
    if (sF) sF->SetEnabled(false);
    if (charAnim) charAnim->SetEnabled(false);
    b->SetIsKinematic(false);
    b->AddForce(math::Up() * 5.0f, ForceMode::Impulse);
    b->AddTorque(math::Forward() * 35.0f, ForceMode::Impulse);
    b->AddExplosionForce(500, b->transform().position(), 500);
  }
}

void characterObs::OnTriggerEnter(Collider& other) {
  // Once down, a character stays down: later hits do not kick it again.
  if (!other.CompareTag("Player") || released_) return;
  released_ = true;
  IsKinematic(false);
  Log::Info("Yazy!");
}

AMPERE_COMPONENT(characterObs);

}  // namespace ampere::game
