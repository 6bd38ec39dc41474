/*
 * Plays out a phone's overload: OverLoad swaps the two displays at once, then the Explode routine
 * waits, throws what is near and cracks the screens. PinEnemy also calls BrokenScreen with no
 * blast at all, so that method sets the whole cracked look itself and must not rely on OverLoad
 * having run.
 */
#include "game/puzzles/fullphone.h"

#include "game/phone_levels/player.h"

namespace ampere::game {

void fullphone::Visit(Fields& f) {
  f("overLoadedCanvas", overLoadedCanvas)("batteryCanvas", batteryCanvas)("ExplodeParticle", ExplodeParticle);
  f("body", body)("Backbody", Backbody)("brokenTexture", brokenTexture);
}

void fullphone::Describe(TypeBuilder<fullphone>& t) {
  t.Op("OverLoad", &fullphone::OverLoad).Op("BrokenScreen", &fullphone::BrokenScreen);
}

void fullphone::OverLoad() {
  if (overloaded_) return;  // one explosion per phone
  overloaded_ = true;
  if (batteryCanvas) batteryCanvas->SetActive(false);
  if (overLoadedCanvas) overLoadedCanvas->SetActive(true);
  StartRoutine(Explode());
}

Routine fullphone::Explode() {
  co_await Wait(1.3);
  if (ExplodeParticle) {
    ExplodeParticle->SetActive(true);
    // Detached with its world place kept, so the burst does not follow a phone that is itself
    // thrown.
    ExplodeParticle->transform().SetParent(nullptr, true);
    if (auto* ps = ExplodeParticle->GetComponent<ParticleSystem>()) ps->Play();
  }
  Vec3 at = transform().position();
  for (Collider* c : Physics::OverlapSphere(at, kRadius)) {
    // Comes before the body check, so colliders without a rigidbody stop blocking too, though
    // nothing pushes them.
    c->SetIsTrigger(true);
    Rigidbody* rb = c->attachedRigidbody();
    if (!rb) continue;
    // Forces do not move a kinematic body, so this has to precede the three pushes.
    rb->SetIsKinematic(false);
    rb->AddExplosionForce(850, at, 850);
    rb->AddTorque(math::Forward() * 25.0f, ForceMode::Impulse);
    rb->AddForce(math::Up() * 35.0f, ForceMode::Impulse);
  }
  // This search is not bounded by kRadius: a fullphone far from the blast cracks as well.
  if (World* w = object().world())
    for (fullphone* p : w->FindObjectsOfType<fullphone>()) p->BrokenScreen();
  if (Player* p = Player::instance.get()) {
    p->BrokenScreen();
    // A cracked phone is spent: thrown into a charger by the blast, it must not be charged.
    p->object().SetTag("Untagged");
    StartRoutine(p->SlowMo());
  }
}

void fullphone::BrokenScreen() {
  // A cracked phone holds no charge: its warning face and fizz give way to the cracks.
  if (overLoadedCanvas) overLoadedCanvas->SetActive(false);
  if (batteryCanvas) batteryCanvas->SetActive(false);
  if (body) body->material().SetTexture("_BaseMap", brokenTexture.asset);
  if (Backbody) {
    Backbody->material().SetTexture("_EmissionMap", brokenTexture.asset);
    Backbody->material().EnableKeyword("_EMISSION");
  }
}

AMPERE_COMPONENT(fullphone);

}  // namespace ampere::game
