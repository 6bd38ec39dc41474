/*
 * Decides what the phone's contacts lead to. An obstacle either uses up the shield and starts
 * Break, or stops the ride or throw, knocks obstacle and phone apart, cracks the screen and asks
 * UIManager for the fail. Reaching the charger point changes the look, asks for the win and starts
 * the end animation a second later. hasShield ties the pick-up to the hit, and UIManager's callWin
 * keeps a won phone from being cracked. Other mechanics reach these steps through the shared
 * instance.
 */
#include "game/phone_levels/player.h"

#include "game/common/feedback.h"
#include "game/common/show.h"
#include "game/flow/ui_manager.h"
#include "game/phone_levels/movement.h"
#include "game/phone_levels/trajectory_script.h"
#include "game/settings/sound_manager.h"
#include "game/settings/vibration_manager.h"
#include "platform/engine.h"

namespace ampere::game {

Ref<Player> Player::instance;

void Player::Visit(Fields& f) {
  f("chargingScreenTexture_BaseMap", chargingScreenTexture_BaseMap)("chargingScreenTexture_EmissionMap",
                                                                    chargingScreenTexture_EmissionMap);
  f("brokenTexture", brokenTexture)("body", body)("Backbody", Backbody)("_collider", _collider);
  f("splineFollower", splineFollower);
  f("rotateModel", rotateModel)("isMovingWithSpline", isMovingWithSpline)("isAutofollowTrue",
                                                                          isAutofollowTrue);
  f("moveAudio", moveAudio)("phoneAnim", phoneAnim)("lowBattery", lowBattery)("fullBattery", fullBattery);
  f("isBonus", isBonus)("ZoomCam", ZoomCam)("ShieldCase", ShieldCase)("BreakShieldCase", BreakShieldCase);
  f("ExplodeParticleShield", ExplodeParticleShield)("phoneCases", phoneCases)("isCharacterHit",
                                                                              isCharacterHit);
  f("isPoll", isPoll)("mS", mS);
}

void Player::Describe(TypeBuilder<Player>& t) {
  t.Op("ActiveShield", &Player::ActiveShield)
      .Op("secoundTap", &Player::secoundTap)
      .Op("ConnectedToChargerPoint", &Player::ConnectedToChargerPoint)
      .Op("ConnectChargerRope", &Player::ConnectChargerRope)
      .Op("WinAnim", &Player::WinAnim)
      .Op("BrokenScreen", &Player::BrokenScreen)
      .Op("BreakShield", &Player::BreakShield)
      .Op("AddPhoneForce", &Player::AddPhoneForce);
}

void Player::Awake() {
  // A second Player that wakes while the first holds the slot does not replace it.
  if (!instance) instance = this;
}

void Player::Start() {
  rb = object().GetComponent<Rigidbody>();
  trajectoryScript = TrajectoryScript::Instance.get();
  // Holds a spline phone at its start until the first tap in Update, unless it is set to ride by
  // itself.
  if (isMovingWithSpline && !isAutofollowTrue && splineFollower) splineFollower->follow = false;
  hasShield = false;
}

void Player::Update() {
  // The first tap starts the ride on spline levels; the other mechanics move the phone themselves.
  Input& input = Input::Current();
  UIManager* ui = UIManager::instance.get();
  // onlyOnnce lets a single tap through, and a tap made before startgame is set does not use it
  // up.
  if (!input.GetMouseButtonDown(0) || onlyOnnce || !ui || !ui->startgame || !isMovingWithSpline) return;
  if (splineFollower) splineFollower->follow = true;
  onlyOnnce = true;
  if (moveAudio) moveAudio->Play();
}

void Player::ActiveShield() {
  hasShield = true;
  Show(ShieldCase, true);
  Show(phoneCases, false);
}

// Halts the ride and clears onlyOnnce, so the next tap passes the test in Update and sets the
// phone riding again.
void Player::secoundTap() {
  if (splineFollower) splineFollower->follow = false;
  onlyOnnce = false;
}

void Player::OnTriggerEnter(Collider& other) {
  Object& o = other.object();
  if (o.CompareTag("Obstacle")) {
    // On isPoll boards the phone's own tag records that a hit was handled: the first one sets
    // Untagged, and later obstacles stop here.
    if (isPoll && object().CompareTag("Untagged")) return;
    object().SetTag("Untagged");
    if (hasShield) {
      Log::Info("Protected!");
      // The obstacle loses its tag because the shield is now gone: touching it again would
      // otherwise count as an unshielded hit.
      o.SetTag("Untagged");
      hasShield = false;
      AddObsForce(other, true);
      StartRoutine(Break());
    } else {
      Log::Info("Oops!");
      if (isMovingWithSpline) {
        if (splineFollower) splineFollower->follow = false;
      } else if (TrajectoryScript* throwing = trajectoryScript.get()) {
        throwing->isFail = true;
        // Done before AddObsForce makes the obstacle's body non-kinematic.
        if (auto* mesh = o.GetComponent<MeshCollider>()) mesh->SetConvex(true);
      }
      AddObsForce(other, false);
      AddPhoneForce();
      // A trigger passes through things, so the phone's collider turns solid now that physics
      // moves it.
      if (_collider) _collider->SetIsTrigger(false);
      BrokenScreen();
      StartRoutine(SlowMo());
      // Stops the travel along the path; otherwise Movement would go on setting the position
      // against the knock-back.
      if (isPoll && mS) mS->StopMove();
    }
  }
  if (o.CompareTag("Key")) {
    // Hides the key's whole parent, so anything grouped with the key disappears too; a key without
    // a parent stays visible.
    if (Transform* parent = o.transform().parent()) parent->object().SetActive(false);
    if (UIManager::instance) UIManager::instance->KeyCollecting();
    feedback::Peek();
  }
}

// Throws the obstacle away from the phone. One without its own Rigidbody is left as it is,
// animation included.
void Player::AddObsForce(Collider& other, bool shield) {
  Object& o = other.object();
  Rigidbody* body = o.GetComponent<Rigidbody>();
  if (!body) return;
  // Looked up before the obstacle is detached below, since a search through parents would find
  // nothing afterwards. It is switched off because a running animation would fight the physics.
  Animator* anim = o.transform().parent() ? o.GetComponentInParent<Animator>() : o.GetComponent<Animator>();
  if (anim) anim->SetEnabled(false);
  if (!isCharacterHit) o.transform().SetParent(nullptr);
  body->SetIsKinematic(false);
  Vec3 d = transform().position() - o.transform().position();
  float len = glm::length(d);
  // d points from obstacle to phone, and the -2 turns it round: a phone at x 0 and an obstacle at
  // x 3 give d = -1 and a push of +2 along x. When both share one position d is zero and just the
  // upward push remains.
  d = len > 1e-5f ? d / len : Vec3{0, 0, 0};
  body->AddForce(math::Up() * (shield ? 5.0f : 2.0f), ForceMode::Impulse);
  body->AddForce(d * -2.0f, ForceMode::Impulse);
  body->AddTorque(d * 10.0f, ForceMode::Impulse);
}

void Player::AddPhoneForce() {
  if (!rb) return;
  // Constraints and the kinematic state go first, because either would hold the phone against the
  // forces that follow.
  rb->ClearConstraints();
  rb->SetIsKinematic(false);
  rb->SetMass(1);
  // The blast centre is a fixed world point, not the phone, so the direction of this push depends
  // on where the phone stands.
  rb->AddExplosionForce(50, {0, 1, 0}, 50);
  rb->AddForce(math::Up() * 6.0f, ForceMode::Impulse);
  rb->AddTorque(transform().up() * 10.0f, ForceMode::Impulse);
}

void Player::BrokenScreen() {
  // A charged phone stays whole: the win came first.
  if (UIManager* ui = UIManager::instance.get(); ui && ui->callWin) return;
  if (body) body->material().SetTexture("_BaseMap", brokenTexture.asset);
  if (Backbody) {
    Backbody->material().SetTexture("_EmissionMap", brokenTexture.asset);
    Backbody->material().EnableKeyword("_EMISSION");
  }
  if (UIManager::instance) UIManager::instance->fail(0.5f);
  feedback::Play(&SoundManager::screenBroken);
  if (VibrationManager* v = VibrationManager::instance.get(); v && v->canVibrate) v->Vibrate(150);
}

// Time runs unchanged through the first wait, at 0.2 through the second and 0.6 through the third.
// Break writes the same global scale, so if both run, the last write wins.
Routine Player::SlowMo() {
  co_await Wait(0.2);
  Time::SetTimeScale(0.2f);
  co_await Wait(0.3);
  Time::SetTimeScale(0.6f);
  co_await Wait(0.5);
  Time::SetTimeScale(1);
}

// Plays the break but leaves hasShield alone, so a caller clears the flag itself, as
// SlidePhoneControl does.
void Player::BreakShield() { StartRoutine(Break()); }

Routine Player::Break() {
  Show(ShieldCase, false);
  Show(phoneCases, true);
  if (BreakShieldCase) {
    // Detached so the pieces fly on their own instead of following the phone.
    BreakShieldCase->transform().SetParent(nullptr);
    BreakShieldCase->SetActive(true);
    for (Rigidbody* piece : BreakShieldCase->GetComponentsInChildren<Rigidbody>()) {
      piece->AddForce(math::Up() * 5.0f, ForceMode::Impulse);
      piece->AddExplosionForce(500, piece->transform().position(), 500);
      piece->AddTorque(math::Up() * 10.0f, ForceMode::Impulse);
    }
  }
  Time::SetTimeScale(0.9f);
  if (ExplodeParticleShield) ExplodeParticleShield->Play();
  co_await Wait(0.1);
  feedback::Peek();
  Time::SetTimeScale(1);
}

void Player::ShowCharging() {
  if (body) body->material().SetTexture("_BaseMap", chargingScreenTexture_BaseMap.asset);
  Show(lowBattery, false);
  Show(fullBattery, true);
}

void Player::ConnectedToChargerPoint() {
  ShowCharging();
  // The method is called by this string, so a rename has to change both.
  Invoke("WinAnim", 1);
  if (UIManager* ui = UIManager::instance.get()) {
    if (isBonus)
      ui->Bonuswin(2.5f);
    else
      ui->win(2.5f);
  }
  feedback::Play(&SoundManager::charge);
}

// Gives the charged look alone, with no win request and no end animation.
void Player::ConnectChargerRope() { ShowCharging(); }

void Player::WinAnim() {
  if (phoneAnim) phoneAnim->SetEnabled(true);
}

AMPERE_COMPONENT(Player);

}  // namespace ampere::game
