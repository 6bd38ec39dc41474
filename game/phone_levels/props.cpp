/*
 * Turns contact with a collider tagged "Player" into each prop's sound, animation or loosened
 * pieces. The handlers share two helpers: one hands a body over to physics, the other switches off
 * a prop's own trigger. The skateboard alone carries state between frames, set by its trigger
 * events and read in Update. ChangeAnim takes no part in collisions and applies its speed once at
 * start.
 */
#include "game/phone_levels/props.h"

#include "game/phone_levels/movement.h"
#include "platform/engine.h"

namespace ampere::game {

namespace {
// A prop piece that falls loose: a solid collider on a body that physics now moves.
void Loosen(Rigidbody& body) {
  // The collider has to become solid as well as the body dynamic: left as a trigger, a piece would
  // fall through the floor.
  if (auto* c = body.object().GetComponent<Collider>()) c->SetIsTrigger(false);
  body.SetIsKinematic(false);
}
// Makes a reaction one-shot: with its collider off, the prop gets no second entry while its pieces
// are falling.
void DisableOwnCollider(Behaviour& b) {
  if (auto* c = b.object().GetComponent<Collider>()) c->SetEnabled(false);
}
}  // namespace

void Chair::Visit(Fields& f) { f("mS", mS)("pillowAnim", pillowAnim)("charAnim", charAnim); }
void Chair::OnTriggerEnter(Collider& other) {
  Log::Info(other.object().name());
  if (!other.CompareTag("Player")) return;
  if (mS && mS->HitSounds) mS->HitSounds->Play();
  if (pillowAnim) pillowAnim->SetEnabled(true);
  if (charAnim) charAnim->SetTrigger("hit");
}

void Apple_stack::Visit(Fields& f) { f("audio", audio); }
void Apple_stack::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (audio) audio->Play();
  DisableOwnCollider(*this);
  // Direct children only, and those without a body are skipped. Unlike Loosen, this leaves their
  // colliders as they are.
  for (Transform* child : transform().children())
    if (auto* body = child->object().GetComponent<Rigidbody>()) body->SetIsKinematic(false);
}

void Plate::Visit(Fields& f) { f("left", left)("right", right)("breakEffect", breakEffect); }
void Plate::OnTriggerEnter(Collider& other) {
  Log::Info(other.tag());
  if (!other.CompareTag("Player")) return;
  if (left) Loosen(*left);
  if (right) Loosen(*right);
  if (breakEffect) breakEffect->Play();
}

void ScateBoard::Visit(Fields& f) { f("move", move)("rigidbody", rigidbody); }
void ScateBoard::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) move = true;
}
void ScateBoard::OnTriggerExit(Collider& other) {
  if (other.CompareTag("Player")) move = false;
}
void ScateBoard::Update() {
  // The velocity is overwritten, not added to, so the board keeps one speed while touched: with a
  // 0.02 s fixed step, 100 * 0.02 = 2 units per second along the x axis.
  if (move && rigidbody) rigidbody->SetVelocity(math::Right() * 100.0f * Time::fixedDeltaTime());
}

void WaterMelon::Visit(Fields& f) { f("rigidbodies", rigidbodies)("effect", effect); }
void WaterMelon::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  DisableOwnCollider(*this);
  for (auto& piece : rigidbodies)
    if (piece) Loosen(*piece);
  if (effect) effect->Play();
}

void ChangeAnim::Visit(Fields& f) { f("anim", anim)("animSpeed", animSpeed); }
void ChangeAnim::Start() {
  // Replaces the reference read through Visit, so the animator on this same object is the one
  // whose speed changes.
  anim = object().GetComponent<Animator>();
  if (anim) anim->speed = animSpeed;
}

AMPERE_COMPONENT(Chair);
AMPERE_COMPONENT(Apple_stack);
AMPERE_COMPONENT(Plate);
AMPERE_COMPONENT(ScateBoard);
AMPERE_COMPONENT(WaterMelon);
AMPERE_COMPONENT(ChangeAnim);

}  // namespace ampere::game
