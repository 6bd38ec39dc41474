/*
 * Carries the phone along the track in leaps made of physics impulses. The first press after the
 * game starts makes the opening jump; from then on, landing on a "jump" trigger freezes the phone,
 * detaches the piece and leaps again at once, or waits in the tutorial. Each landing stores the
 * pad, its piece and a return position. A shielded obstacle hit sends the phone back to that
 * position, where Update waits for a new press. Touching "Ground" sets isFail, after which pads no
 * longer count.
 */
#include "game/phone_levels/slide_phone_control.h"

#include "game/common/feedback.h"
#include "game/flow/ui_manager.h"
#include "game/phone_levels/player.h"
#include "game/phone_levels/required_refs.h"
#include "game/phone_levels/slide_control.h"
#include "platform/tween.h"

namespace ampere::game {

namespace {
// Pieces are read by child order, so rearranging one in the scene breaks it: child 1 leads to the
// jump animator, 2 places the particles, 3 holds the shards and 4 is the power-up's animated part.
Transform* PieceOf(Collider& pad) { return pad.transform().parent(); }
void EnableAnimatorOn(Transform* t) {
  if (!t) return;
  if (auto* anim = t->object().GetComponent<Animator>()) anim->SetEnabled(true);
}
}  // namespace

void SlidePhoneControl::Visit(Fields& f) {
  f("Rb", Rb)("doneParticle", doneParticle)("playerS", playerS)("isTutorial", isTutorial);
  f("tutorialPanel", tutorialPanel)("sC", sC);
  RequireRef(f, "Rb", Rb);
  RequireRef(f, "sC", sC);
}

void SlidePhoneControl::Describe(TypeBuilder<SlidePhoneControl>& t) {
  t.Op("EnableColl", &SlidePhoneControl::EnableColl)
      .Op("Jump", &SlidePhoneControl::Jump)
      .Op("TriggerJump", &SlidePhoneControl::TriggerJump);
}

void SlidePhoneControl::Start() {
  // Gives a shielded hit a place to return to even before the first landing.
  lastPos = transform().position() + Vec3{0, 0.1f, 0};
  Invoke("EnableColl", 0.2f);
}

void SlidePhoneControl::EnableColl() {
  if (auto* own = object().GetComponent<Collider>()) own->SetEnabled(true);
}

void SlidePhoneControl::Update() {
  Input& input = Input::Current();
  if (press_.OnInterface(input)) return;
  UIManager* ui = UIManager::instance.get();
  if (!start && input.GetMouseButtonDown(0) && ui && ui->startgame) {
    start = true;
    Jump();
  }
  // After a shielded hit the finger may still be down, so a fresh press has to clear this flag
  // first; the leap below then follows in the same frame.
  if (isSecoundChance && input.GetMouseButtonDown(0)) isSecoundChance = false;
  if (isLand && input.GetMouseButton(0) && !isSecoundChance) {
    TriggerJump();
    isLand = false;
  }
}

void SlidePhoneControl::Leap(float forward, float up, float somersault) {
  if (!Rb) return;
  // A landing leaves the body kinematic, so it is released before the impulses. Stop comes before
  // them too, or speed left from the fall would add to the leap.
  Rb->SetIsKinematic(false);
  Rb->Stop();
  Rb->AddForce(transform().forward() * forward, ForceMode::Impulse);
  Rb->AddForce(math::Up() * up, ForceMode::Impulse);
  tween::Rotate(transform(), {360, 90, 0}, somersault, RotateMode::Beyond360)
      .SetEase(Ease::Linear)
      .SetDelay(0.05f);
}

void SlidePhoneControl::Jump() {
  Leap(kForward, kUp, kSomersault);
  if (Collider* pad = c.get())
    if (Transform* piece = PieceOf(*pad); piece && piece->GetChild(1))
      EnableAnimatorOn(piece->GetChild(1)->GetChild(0));
}

// Twice the launch speed on both axes means, without drag, four times the height and four times
// the distance on level ground.
void SlidePhoneControl::PowerJump() { Leap(kForward * 2, kUp * 2, 1.5f); }

// One particle effect serves all the pieces: it is moved to the piece's mark and then parented to
// that piece, so it follows it.
void SlidePhoneControl::Burst(Transform& piece, float punch) {
  if (doneParticle) {
    if (Transform* mark = piece.GetChild(2))
      doneParticle->transform().SetPositionAndRotation(mark->position(), mark->rotation());
  }
  tween::PunchScale(piece, Vec3{punch, punch, punch}, 0.15f, 2, 1);
  if (doneParticle) {
    doneParticle->transform().SetParent(&piece);
    doneParticle->Play();
  }
}

// Before the first landing there is no pad, and this is a plain Jump.
void SlidePhoneControl::TriggerJump() {
  if (Collider* pad = c.get())
    if (Transform* piece = PieceOf(*pad)) Burst(*piece, 0.3f);
  Jump();
}

void SlidePhoneControl::OnTriggerEnter(Collider& other) {
  Object& o = other.object();
  Transform* piece = other.transform().parent();
  if (o.CompareTag("jump") && !isFail) {
    c = &other;
    lastPiece_ = piece;
    // Without its tag the same pad cannot count as a second landing.
    o.SetTag("Untagged");
    if (Rb) Rb->SetIsKinematic(true);
    if (piece) piece->SetParent(nullptr);
    // The tutorial branch does not leap: the phone stays kinematic until TriggerJump is called.
    if (isTutorial) {
      jumpDone = true;
      if (tutorialPanel) tutorialPanel->SetActive(true);
    } else {
      TriggerJump();
    }
    // A crumbling piece at the head of the track falls apart once the phone has left it.
    if (SlideControl* track = sC.get(); track && track->parent) {
      Transform* head = track->parent->GetChild(1);
      Transform* headFirst = head ? head->GetChild(0) : nullptr;
      if (headFirst && headFirst->object().CompareTag("Ground")) {
        // The shards are detached before the head is destroyed, as they would be destroyed with
        // it.
        if (Transform* shards = head->GetChild(3)) {
          shards->object().SetActive(true);
          shards->SetParent(nullptr);
        }
        Destroy(&head->object());
      }
    }
    lastPos = transform().position() + Vec3{0, 0.1f, 0};
    feedback::Play(&SoundManager::brickSound);
    Log::Info(o.name());
    feedback::Pop();
  }
  if (o.CompareTag("powerup")) {
    Log::Info(o.name());
    if (Rb) Rb->SetIsKinematic(true);
    lastPiece_ = piece;
    if (piece) {
      Burst(*piece, 0.9f);
      EnableAnimatorOn(piece->GetChild(4));
      piece->SetParent(nullptr);
    }
    o.SetTag("Untagged");
    PowerJump();
    feedback::Play(&SoundManager::swipeSound);
    feedback::Peek();
  }
  // The piece the phone bounces off swells with its punch: its sides are not a landing.
  if (o.CompareTag("Ground") && !(piece && piece == lastPiece_.get())) {
    if (piece) {
      if (Transform* shards = piece->GetChild(3)) {
        ps = shards;
        // Switched on and detached first, because hiding the piece would hide its children.
        shards->object().SetActive(true);
        shards->SetParent(nullptr);
      }
      piece->object().SetActive(false);
    }
    isFail = true;
    feedback::Play(&SoundManager::breackSound);
  }
  if (o.CompareTag("Obstacle")) {
    Player* p = Player::instance.get();
    if (p && p->hasShield) {
      // Cleared here since BreakShield only plays the effect. The phone then hangs kinematic at
      // the last landing until the next press.
      p->hasShield = false;
      transform().SetPosition(lastPos);
      if (Rb) Rb->SetIsKinematic(true);
      isLand = true;
      isSecoundChance = true;
      p->BreakShield();
    } else {
      object().SetTag("Untagged");
      // BrokenScreen also asks UIManager for the fail, so no separate request is made here.
      if (Player* broken = playerS.get()) broken->BrokenScreen();
    }
  }
  if (o.CompareTag("Key")) {
    if (piece) piece->object().SetActive(false);
    if (UIManager::instance) UIManager::instance->KeyCollecting();
  }
}

AMPERE_COMPONENT(SlidePhoneControl);

}  // namespace ampere::game
