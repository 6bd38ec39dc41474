#include "game/phone_levels/swipe_contrl.h"

#include <cmath>

#include "game/common/feedback.h"
#include "game/flow/ui_manager.h"
#include "game/phone_levels/push_moves.h"
#include "game/phone_levels/required_refs.h"
#include "platform/tween.h"

namespace ampere::game {

namespace {
bool Started() {
  UIManager* ui = UIManager::instance.get();
  return ui && ui->startgame;
}
}  // namespace

void swipeContrl::Visit(Fields& f) {
  f("anim", anim)("isPlayer", isPlayer)("rb", rb)("isTutorial", isTutorial)("tutObj", tutObj);
  f("nextTutObj", nextTutObj);
  RequireRef(f, "rb", rb);
}

void swipeContrl::Describe(TypeBuilder<swipeContrl>& t) {
  t.Op("MoveBack", &swipeContrl::MoveBack)
      .Op("Completed", &swipeContrl::Completed)
      .Op("SwipeSound", &swipeContrl::SwipeSound);
}

void swipeContrl::OnMouseDown() {
  // The first press on a piece also starts the level (StartOnTouch): it already pushes, as the
  // first press on an aim board already aims. Until the level has started nothing moves.
  if (PushMoves* budget = PushMoves::instance.get(); budget && !budget->CanMove()) return;
  timer = 0;
  Vec3 p = Input::Current().mousePosition();
  initialPos = {p.x, p.y};
  selected = true;
}

void swipeContrl::OnMouseExit() {
  // With the button still down the piece stays selected, because a swipe may leave the piece
  // before the timer runs out.
  if (Started() && !Input::Current().GetMouseButton(0)) selected = false;
}

void swipeContrl::Update() {
  // A selection lasts one press: a swipe the piece refused (the phone's sideways one) must not
  // leave it to the next drag, wherever that starts.
  if (selected && !Input::Current().GetMouseButton(0)) selected = false;
  if (!Started() || !Input::Current().GetMouseButton(0) || isMoving || !selected) return;
  timer += Time::deltaTime();
  if (timer < maxTime) return;
  Calculate(Input::Current().mousePosition());
  if (isMoving && rb) rb->SetIsKinematic(false);
}

void swipeContrl::Calculate(Vec3 finalPos) {
  float dx = std::abs(initialPos.x - finalPos.x), dy = std::abs(initialPos.y - finalPos.y);
  if (dx == 0 && dy == 0) return;
  bool up = finalPos.y >= initialPos.y;
  if (isPlayer) {
    // The phone ignores a swipe that is mostly sideways or exactly diagonal. No move is spent and
    // selected stays set, so the same press can still turn vertical.
    if (dx >= dy) return;
    dir = up ? math::Forward() : -math::Forward();
    animDir = up ? "front" : "back";
    if (up && isTutorial && tutObj && tutObj->activeSelf()) {
      tutObj->SetActive(false);
      isTutorial = false;
    }
  } else if (dx > dy) {
    bool left = finalPos.x < initialPos.x;
    dir = left ? -math::Right() : math::Right();
    animDir = left ? "left" : "right";
    if (isTutorial) {
      if (tutObj) tutObj->SetActive(false);
      if (nextTutObj) nextTutObj->SetActive(true);
      isTutorial = false;
    }
  } else {
    // A diagonal tie lands here: 30 across and 30 up slides the piece forward.
    dir = up ? math::Forward() : -math::Forward();
    animDir = up ? "front" : "back";
  }
  isMoving = true;
  selected = false;
  // Both the distance limit and the snap to whole cells measure from this point.
  slideStart_ = transform().position();
  if (PushMoves* budget = PushMoves::instance.get()) budget->Moved();
  SwipeSound();
}

void swipeContrl::FixedUpdate() {
  if (!rb) return;
  if (!isMoving) {
    // Only a slide moves a piece: one that a contact left dynamic (the phone caught by the
    // charger) would drift off with its last push.
    if (!rb->isKinematic()) Bump();
    return;
  }
  if (glm::length(rb->position() - slideStart_) >= kMaxSlide) {
    Bump();
    Completed();
    return;
  }
  rb->MovePosition(rb->position() + dir * kSpeed * Time::fixedDeltaTime());
}

void swipeContrl::Bump() {
  isMoving = false;
  if (rb) {
    rb->Stop();
    rb->SetIsKinematic(true);
  }
}

void swipeContrl::OnCollisionEnter(const Collision& collision) {
  if (!isMoving || !collision.collider) return;
  Object& other = collision.gameObject();
  if (other.CompareTag("Win") && isPlayer) {
    Bump();  // caught: it stays in its nook
    return;
  }
  // A block meets the nook's stop as it meets the frame: it stops on a whole cell.
  // Pieces, the phone and the board's frame stop a slide alike; only the slider bounces.
  if (anim) anim->SetTrigger(animDir);
  Bump();
  // The board is a grid of unit cells with gaps between the pieces: the contact comes within a
  // step of a whole cell, and the bounce ends exactly on it, so pieces never drift off their lanes.
  float cells = std::round(glm::dot(transform().position() - slideStart_, dir));
  transform().SetPosition(slideStart_ + dir * (cells + kBounce));
  MoveBack();
  if (collision.rigidbody && !collision.rigidbody->isKinematic()) collision.rigidbody->Stop();
  feedback::Play(&SoundManager::swipeBorderHit);
}

void swipeContrl::MoveBack() {
  Transform& t = transform();
  Vec3 p = t.position();
  Tween bounce;
  // animDir comes from Calculate, and each tween takes back the kBounce added before the call. An
  // unknown value starts no tween, so Completed is not reached from here.
  if (animDir == "right")
    bounce = tween::MoveX(t, p.x - kBounce, kBounceTime);
  else if (animDir == "left")
    bounce = tween::MoveX(t, p.x + kBounce, kBounceTime);
  else if (animDir == "front")
    bounce = tween::MoveZ(t, p.z - kBounce, kBounceTime);
  else if (animDir == "back")
    bounce = tween::MoveZ(t, p.z + kBounce, kBounceTime);
  else
    return;
  bounce.OnComplete(*this, &swipeContrl::Completed);
}

void swipeContrl::Completed() {
  if (rb) rb->SetIsKinematic(true);
  isMoving = false;
}

void swipeContrl::SwipeSound() { feedback::Play(&SoundManager::swipeSound); }

AMPERE_COMPONENT(swipeContrl);

}  // namespace ampere::game
