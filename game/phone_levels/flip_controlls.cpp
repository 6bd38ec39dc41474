/*
 * Turns taps into throws of the phone's rigid body and keeps count of them until a landing gives
 * them back. Update throws, watches for a phone at rest and refreshes the HUD; the collision
 * handler decides between a landing, a shielded fall and a failure. Setting fail stops Update's
 * work altogether, while isDone only blocks further throws and the rest check.
 */
#include "game/phone_levels/flip_controlls.h"

#include "game/common/feedback.h"
#include "game/flow/ui_manager.h"
#include "game/phone_levels/player.h"
#include "game/phone_levels/required_refs.h"
#include "platform/tween.h"

namespace ampere::game {

void FlipControlls::Visit(Fields& f) {
  f("torque", torque)("turn", turn)("forceRight", forceRight)("forceUp", forceUp)("audioSource", audioSource);
  f("swipeTap", swipeTap)("landObjectTouch", landObjectTouch)("doneIcon", doneIcon)("doneText", doneText);
}

void FlipControlls::Start() {
  rb = object().GetComponent<Rigidbody>();
  if (!rb) Log::Error(object().name() + ": FlipControlls needs a Rigidbody on the phone");
}

// One tap used gives "2 JUMPS LEFT!"; three or more give the no-jumps line.
std::string FlipControlls::TapsLeftText(int used) {
  if (used >= kTaps) return "No JUMPS LEFT!";
  return std::to_string(kTaps - used) + " JUMPS LEFT!";
}

void FlipControlls::Update() {
  UIManager* ui = UIManager::instance.get();
  if (!ui || !ui->startgame || fail) return;
  if (!press_.OnInterface(Input::Current()) && Input::Current().GetMouseButtonDown(0) && tapCount < kTaps &&
      !isDone && rb) {
    // Clears the earlier motion, so each tap starts the throw afresh instead of adding to the
    // last.
    rb->Stop();
    rb->AddForce((math::Right() * forceRight + math::Up() * forceUp) * Time::fixedDeltaTime(),
                 ForceMode::Acceleration);
    rb->AddTorque(transform().right() * torque * turn);
    ++tapCount;
    if (audioSource) audioSource->PlayOneShot(swipeTap.asset);
  }
  // Spent in the air and come to rest on something the floor did not break it on: landed.
  bool resting = tapCount >= kTaps && !isDone && rb && !rb->isKinematic() &&
                 glm::length(rb->velocity()) < 0.05f && glm::length(rb->angularVelocity()) < 0.1f;
  // Any frame of movement sets the timer back to 0, so a brief slow moment in the air doesn't
  // count as a landing.
  restingFor_ = resting ? restingFor_ + Time::deltaTime() : 0;
  if (restingFor_ >= kRestSeconds) {
    restingFor_ = 0;
    Landed();
  }
  TapUIMethod();
}

void FlipControlls::TapUIMethod() {
  // Tap n lights icon n - 1; earlier icons stay lit until a landing, and a list shorter than the
  // count is tolerated.
  if (tapCount > 0 && static_cast<int>(doneIcon.size()) >= tapCount && doneIcon[tapCount - 1])
    doneIcon[tapCount - 1]->SetActive(true);
  if (doneText) doneText->SetText(TapsLeftText(tapCount));
}

void FlipControlls::Landed() {
  tapCount = 0;
  feedback::Pop();
  for (auto& icon : doneIcon)
    if (icon) icon->SetActive(false);
}

void FlipControlls::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider) return;
  Object& o = collision.gameObject();
  if (o.CompareTag("LandOjects")) {
    if (audioSource && !audioSource->isPlaying()) {
      audioSource->clip = landObjectTouch;
      audioSource->Play();
    }
    Landed();
  }
  if (o.CompareTag("bottle")) {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayBottle();
    Landed();
  }
  if (o.name() == "_Light_Lamp")
    if (Transform* light = o.transform().GetChild(0)) light->object().SetActive(true);
  if (o.CompareTag("Ground")) {
    Player* p = Player::instance.get();
    if (p && p->hasShield) {
      // The shield is spent by this one fall, so the next floor hit without a new one fails.
      p->hasShield = false;
      tapCount = 0;
      for (auto& icon : doneIcon)
        if (icon) icon->SetActive(false);
      p->StartRoutine(p->Break());
    } else {
      fail = true;
      if (p) p->BrokenScreen();
      Log::Info(o.name());
    }
  }
}

void FlipControlls::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("flipdone")) return;
  // Without the tag the zone cannot act on the phone a second time.
  other.object().SetTag("Untagged");
  isDone = true;
  if (rb) rb->Stop();
  // Dropped from the zone's middle, the phone meets the plug wherever it entered the zone.
  Vec3 p = transform().position();
  transform().SetPosition({other.transform().position().x, p.y, p.z});
  tween::LocalRotate(transform(), {0, 90, 0}, 0);
}

AMPERE_COMPONENT(FlipControlls);

}  // namespace ampere::game
