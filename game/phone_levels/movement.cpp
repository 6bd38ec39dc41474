/*
 * Turns a drag into one aimed shot and then walks the object along it. While the press is held the
 * yaw follows the finger; the release copies the points of RacastReflect's line into
 * destinationPoints, and later frames move through them by currentPos, reversing the spin at each.
 * At the end of the list a path that missed the charger makes Player break the phone.
 */
#include "game/phone_levels/movement.h"

#include <algorithm>
#include <cmath>

#include "game/phone_levels/player.h"
#include "game/phone_levels/racast_reflect.h"
#include "platform/engine.h"

namespace ampere::game {

void Movement::Visit(Fields& f) {
  f("rotSpeed", rotSpeed)("racastReflect", racastReflect)("phoneObj", phoneObj)("HitSounds", HitSounds);
}

void Movement::Describe(TypeBuilder<Movement>& t) { t.Op("StopMove", &Movement::StopMove); }

bool Movement::ReachedGivenPoint(Vec3 destination) const {
  return glm::length(transform().position() - destination) <= kReach;
}

// Folds the yaw into -180..180 before clamping: 350 becomes -10 and is kept, 290 becomes -70 and
// stops at -65.
void Movement::ClampedAngle() {
  Vec3 euler = transform().eulerAngles();
  float y = std::fmod(euler.y, 360.0f);
  if (y < 0) y += 360;
  if (y > 180) y -= 360;
  y_angle = std::clamp(y, -kAimLimit, kAimLimit);
  transform().SetEulerAngles({euler.x, y_angle, euler.z});
}

void Movement::Update() {
  Input& input = Input::Current();
  // A press on the interface (a shop, the settings) neither aims nor throws.
  if (input.GetMouseButtonDown(0)) {
    EventSystem* events = EventSystem::current();
    pressOnUi_ = events && events->IsPointerOverControl();
  }
  // The frame that sees the button up returns too, so the end of an interface press never reaches
  // the release step below.
  if (pressOnUi_) {
    if (!input.GetMouseButton(0)) pressOnUi_ = false;
    return;
  }
  if (input.GetMouseButton(0) && !isReleased) {
    bool aim = true;
    float speed = kMouseAimSpeed;
    if (isMobile) {
      // A 10 pixel drag gives rotationX 0.1745, and 0.1745 * 450 / 60 turns the aim about 1.3
      // degrees at time scale 1.
      speed = kTouchAimSpeed;
      // A resting finger must not aim, or the last rotationX would be applied again.
      if (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Moved)
        rotationX = input.GetTouch(0).deltaPosition.x * 0.017453292f;
      else
        aim = false;
    } else {
      rotationX = input.GetAxis("Mouse X");
    }
    if (aim) {
      // Added to the signed yaw, so a very fast flick stops at the limit instead of wrapping
      // round to the other side.
      ClampedAngle();
      Vec3 euler = transform().eulerAngles();
      // rotationX is this frame's finger movement: the aim turns by the finger's pixels, as the
      // speeds were tuned at 60 fps, however many frames the drag spans.
      float turn = std::clamp(rotationX * speed * kTunedFrame * Time::timeScale(), -360.0f, 360.0f);
      transform().SetEulerAngles({euler.x, std::clamp(y_angle + turn, -kAimLimit, kAimLimit), euler.z});
    }
    ClampedAngle();
  }

  if (input.GetMouseButtonUp(0) && !isReleased) {
    isReleased = true;
    if (racastReflect && racastReflect->line)
      for (Vec3 p : racastReflect->line->positions()) destinationPoints.push_back(p);
    // With no points copied, currentPos already equals count and the end check below runs in this
    // same frame.
    startRotate = true;
  }

  int count = static_cast<int>(destinationPoints.size());
  if (currentPos < count) {
    if (ReachedGivenPoint(destinationPoints[currentPos])) {
      ++currentPos;
      rotSpeed = -rotSpeed;
    }
    // The index may just have passed the last point, so it is tested again before the list is
    // read.
    if (currentPos < count && !stopMoving)
      transform().SetPosition(math::MoveTowards(transform().position(), destinationPoints[currentPos],
                                                kSpeed * Time::deltaTime()));
  }

  if (currentPos == count && startRotate && !stopMoving) {
    startRotate = false;
    if (racastReflect && !racastReflect->isWayCorrect) {
      stopMoving = true;
      if (Player* p = Player::instance.get()) {
        p->BrokenScreen();
        p->AddPhoneForce();
      }
    }
  }

  if (startRotate && phoneObj) {
    Quat q = transform().rotation();
    phoneObj->Rotate({q.x, 0, q.z + rotSpeed});
  }
}

// stopMoving blocks the end check as well as the travel, so a phone already broken by an obstacle
// is not broken again there.
void Movement::StopMove() {
  Log::Info("Call!");
  rotSpeed = 0;
  stopMoving = true;
}

// The spin comes back at its old speed but reversed: 10, then 5, then -10.
Routine Movement::SlowMo() {
  Time::SetTimeScale(0.2f);
  rotSpeed /= 2;
  co_await Wait(0.1);
  rotSpeed *= -2;
  Time::SetTimeScale(1);
}

AMPERE_COMPONENT(Movement);

}  // namespace ampere::game
