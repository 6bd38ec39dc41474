#include "game/puzzles/ball_movement.h"

#include <algorithm>
#include <cmath>

#include "game/flow/ui_manager.h"
#include "game/settings/sound_manager.h"
#include "game/settings/vibration_manager.h"
#include "platform/tween.h"

namespace ampere::game {

Ref<BallMovement> BallMovement::Instance;

namespace {
// Gives null both when there is no manager and when vibration is switched off, so callers need a
// single check.
VibrationManager* Vibrator() {
  VibrationManager* v = VibrationManager::instance.get();
  return v && v->canVibrate ? v : nullptr;
}
}  // namespace

void BallMovement::Visit(Fields& f) {
  f("swipeListener", swipeListener)("speed", speed)("rayPos", rayPos)("currentObj", currentObj);
  f("coins", coins)("phoneObject", phoneObject)("finalPos", finalPos)("finalCam", finalCam);
  f("coinSoundAS", coinSoundAS)("pops", pops)("passCount", passCount)("flightSeconds", flightSeconds);
}

void BallMovement::Describe(TypeBuilder<BallMovement>& t) {
  t.Op("ResetBall", &BallMovement::ResetBall).Op("BonusWin", &BallMovement::BonusWin);
}

void BallMovement::Awake() {
  // The first ball keeps the slot, and OnDestroy clears it only for its owner, so a second ball
  // going away cannot unset the first.
  if (!Instance) Instance = this;
}
void BallMovement::OnDestroy() {
  if (swipeListener) swipeListener->RemoveSwipeHandler(handler_);
  if (Instance.get() == this) Instance = nullptr;
}

void BallMovement::Start() {
  moveVal = transform().position();
  if (swipeListener) {
    Ref<BallMovement> self = this;
    handler_ = swipeListener->AddSwipeHandler([self](const std::string& d) {
      if (self) self->OnSwipe(d);
    });
  }
  UI = UIManager::instance;
}

void BallMovement::OnSwipe(const std::string& d) {
  if (canMove || untilCheck_ > 0) return;  // still rolling, or finishing its last stretch
  float yaw;
  if (d == "Right") {
    moveDirection = {1, 0, 0}, yaw = -90;
  } else if (d == "Left") {
    moveDirection = {-1, 0, 0}, yaw = 90;
  } else if (d == "Up") {
    moveDirection = {0, 0, 1}, yaw = 180;
  } else if (d == "Down") {
    moveDirection = {0, 0, -1}, yaw = 0;
  } else {
    return;
  }
  transform().SetEulerAngles({0, yaw, 0});
  canMove = WallRay();
  untilCheck_ = 0;
}

// True means the way is clear: a hit on something not tagged "Wall" does not stop the ball. A wall
// also plays the border sound, so each call can be heard.
bool BallMovement::WallRay() {
  Vec3 from = rayPos ? rayPos->position() : transform().position();
  hit = {};
  if (!Physics::Raycast(from, moveDirection, hit, 1.0f) || !hit.collider ||
      !hit.collider->object().CompareTag("Wall"))
    return true;
  if (SoundManager* s = SoundManager::instance.get(); s && s->AS) s->AS->PlayOneShot(s->swipeBorderHit.asset);
  return false;
}

void BallMovement::Update() {
  if (!canMove && untilCheck_ <= 0) {
    transform().SetPosition({std::nearbyint(moveVal.x), 0.25f, std::nearbyint(moveVal.z)});  // ties to even
  } else {
    Roll(speed * Time::deltaTime());
  }
  if (!canMove && currentObj) transform().SetPosition(currentObj->localPosition());
}

// The ball rolls in stretches of a 60 fps frame's roll, looking for the wall before each one and
// finishing the stretch it found the wall in, then snaps to its cell: the path the game was made
// with, the same at any frame rate, and a long frame rolls several stretches instead of one jump
// past the wall.
void BallMovement::Roll(float distance) {
  float stretch = speed * kTunedFrame;
  if (stretch <= 0) {  // stopped on the end line: it still looks for the wall, and snaps once it sees one
    canMove = WallRay();
    untilCheck_ = 0;
    return;
  }
  while (distance > stretch * 1e-4f) {
    if (untilCheck_ <= stretch * 1e-4f) {
      untilCheck_ = 0;
      if (!canMove) return;
      canMove = WallRay();
      untilCheck_ = stretch;
    }
    float step = std::min(distance, untilCheck_);
    transform().SetPosition(transform().position() + moveDirection * step);
    moveVal = transform().position();
    distance -= step;
    untilCheck_ -= step;
  }
  if (untilCheck_ <= stretch * 1e-4f) untilCheck_ = 0;
}

void BallMovement::ResetBall() {
  canMove = false;
  untilCheck_ = 0;
  transform().SetRotation(Quat{1, 0, 0, 0});
}

void BallMovement::OnTriggerEnter(Collider& other) {
  Object& o = other.object();
  if (o.CompareTag("Coin")) PickUp(o);
  if (o.CompareTag("coinRemove")) Drop(o);
  EndLine(o);
  if (o.CompareTag("pop")) Pop(o);
}

void BallMovement::PickUp(Object& coin) {
  // With its collider off, the coin cannot be picked up a second time.
  if (auto* c = coin.GetComponent<Collider>()) c->SetEnabled(false);
  coin.transform().SetParent(&transform(), true);
  // Read before the coin is added, so this is the old top of the stack. Over a base at height 0
  // the first coin sits at 0.21 with the phone at 0.31, and the second at 0.42 with the phone at
  // 0.52.
  float y = !coins.empty() && coins.back() ? coins.back()->localPosition().y : 0;
  coin.transform().SetLocalPosition({0, y + 0.21f, 0});
  coins.push_back(&coin.transform());
  if (phoneObject) phoneObject->SetLocalPosition({0, y + 0.21f + 0.1f, 0});
  if (coinSoundAS) {
    coinSoundAS->Play();
    coinSoundAS->pitch += 0.01f;
  }
  if (UIManager* ui = UIManager::instance.get()) ui->BonusCoin += 100;
  if (VibrationManager* v = Vibrator()) v->VibratePop();
}

void BallMovement::Drop(Object& gate) {
  // The base entry of the stack stays: it is what the next coin stacks on, and what the phone
  // stands on. A gate meeting only the base finds the stack empty.
  if (coins.size() > 1) {
    if (auto* c = gate.GetComponent<Collider>()) c->SetEnabled(false);
    if (auto* mesh = gate.GetComponent<MeshRenderer>()) mesh->SetEnabled(true);
    if (Transform* top = coins.back().get()) top->object().SetActive(false);
    // The size check above leaves at least one entry after this, so back() below is valid and
    // gives the new top for the phone to sink to.
    coins.pop_back();
    if (phoneObject && coins.back())
      tween::LocalMove(*phoneObject, {0, coins.back()->localPosition().y + 0.1f, 0}, 0.1f);
    if (coinSoundAS) {
      coinSoundAS->Play();
      coinSoundAS->pitch -= 0.005f;
    }
    return;
  }
  speed = 0;
  if (phoneObject) phoneObject->SetPosition(gate.transform().position());
  BonusWin();
}

void BallMovement::EndLine(Object& other) {
  if (other.CompareTag("Finish"))
    if (auto* a = other.GetComponent<AudioSource>()) a->Play();
  if (!other.CompareTag("End")) return;
  // canMove may still be true here; zero speed is what holds the ball in place.
  speed = 0;
  // The base entry counts too: with passCount 3, a base and two coins are enough.
  if (static_cast<int>(coins.size()) < passCount) {
    BonusWin();
    return;
  }
  // Move and turn both last 1 second, the default of flightSeconds; a smaller value there asks for
  // the win while the phone is still flying.
  if (phoneObject && finalPos) {
    tween::Move(*phoneObject, finalPos->position(), 1);
    tween::Rotate(*phoneObject, {60, 180, 0}, 1);
  }
  if (finalCam) finalCam->SetActive(true);
  // After the flight the level ends as every bonus level does.
  if (!ended_) Invoke("BonusWin", flightSeconds);
}

void BallMovement::BonusWin() {
  if (ended_) return;
  ended_ = true;
  if (UIManager* ui = UIManager::instance.get()) ui->Bonuswin(1);
}

void BallMovement::Pop(Object&) {
  // Each contact uses up the front effect, so effects play in list order; once they run out, only
  // the vibration is left.
  if (!pops.empty()) {
    if (ParticleSystem* p = pops.front().get()) p->Play();
    pops.erase(pops.begin());
  }
  if (VibrationManager* v = Vibrator()) v->VibratePeek();
}

AMPERE_COMPONENT(BallMovement);

}  // namespace ampere::game
