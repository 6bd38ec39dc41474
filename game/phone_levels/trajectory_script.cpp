/*
 * Turns a held drag into a sampled arc and, after release, walks the phone along it. While
 * startshooting is false, Update adds the drag to motionValue, which feeds the arc's height, and
 * refills points from the phone's place to the current stage's end. Release sets startshooting,
 * and MoveTowards then steps through points with count as its index until gotPoints is cleared.
 * Stage::StopPhone resets startshooting and motionValue and raises currentStage, which opens the
 * next aim.
 */
#include "game/phone_levels/trajectory_script.h"

#include <algorithm>
#include <cmath>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/player.h"
#include "game/phone_levels/required_refs.h"

namespace ampere::game {

Ref<TrajectoryScript> TrajectoryScript::Instance;

void TrajectoryScript::Visit(Fields& f) {
  f("objectToMove", objectToMove)("phoneDirection", phoneDirection)("endPoint", endPoint);
  f("startPoint", startPoint)("endPoints", endPoints)("lineRenderer", lineRenderer)("axis", axis);
  f("trajectoryMaxHeight", trajectoryMaxHeight)("rotationSpeed", rotationSpeed)("MoveSpeed", MoveSpeed);
  f("phoneRotationSpeed", phoneRotationSpeed)("clampValue", clampValue)("isPhoneRotate", isPhoneRotate);
  f("isDouble", isDouble)("doubleClamp", doubleClamp)("minclamp", minclamp)("maxClamp", maxClamp);
  f("PhoneAnimRotate", PhoneAnimRotate)("phoneAnim", phoneAnim)("releaseAudio", releaseAudio);
  RequireRef(f, "objectToMove", objectToMove);
  RequireRef(f, "endPoint", endPoint);
  RequireRef(f, "lineRenderer", lineRenderer);
  RequireField(f, "endPoints", [this] {
    return endPoints.empty() || std::any_of(endPoints.begin(), endPoints.end(), [](auto& e) { return !e; });
  });
}

void TrajectoryScript::Awake() {
  // An instance already set is not displaced; Stage copies this reference in its own Start, so it
  // is filled earlier, in Awake.
  if (!Instance) Instance = this;
}

void TrajectoryScript::Start() {
  count = Random::Range(1, 4);
  speedofSwipe = 10;
  if (endPoint) targetPosition = endPoint->position();
}

Transform* TrajectoryScript::StageEnd() const {
  if (endPoints.empty()) return endPoint.get();
  // A stage target past the last end point keeps the last one instead of reading past the list.
  return endPoints[std::clamp(currentStage, 0, static_cast<int>(endPoints.size()) - 1)].get();
}

Vec3 TrajectoryScript::SampleParabola(Vec3 start, Vec3 end, float h, float t) const {
  Vec3 p = start + (end - start) * t;
  // The sine is 0 at both ends, so the arc still meets start and end: h = 2 adds 2 at t = 0.5 and
  // about 1.41 at t = 0.25. A negative h bends the other way.
  float bend = std::sin(math::kPi * t) * h;
  if (axis == direction::y)
    p.y += bend;
  else
    p.x += bend;
  return p;
}

float TrajectoryScript::TouchMovement() const {
  Input& input = Input::Current();
  if (input.touchCount() == 0 || input.GetTouch(0).phase != TouchPhase::Moved) return 0;
  // With speedofSwipe 10, a sideways delta of 18 gives 10 * 0.01745, about 0.175.
  return input.GetTouch(0).deltaPosition.x * speedofSwipe / 18 * 0.017453292f;
}

void TrajectoryScript::OnDrawLine() {
  points.clear();
  if (!objectToMove) return;
  if (lineRenderer && lineRenderer->positionCount() < kArcPoints) lineRenderer->SetPositionCount(kArcPoints);
  Vec3 from = objectToMove->transform().position();
  for (int i = 0; i < kArcPoints; ++i) {
    // Dividing by 20, not 21, puts the last sample exactly on targetPosition.
    Vec3 p = SampleParabola(from, targetPosition, height, static_cast<float>(i) / (kArcPoints - 1));
    points.push_back(p);
    if (lineRenderer) lineRenderer->SetPosition(i, p);
  }
}

void TrajectoryScript::Trajectory() {
  OnDrawLine();
  if (startPoint) {
    startPosition = startPoint->position();
    height = trajectoryMaxHeight;
  }
  gotPoints = true;
}

void TrajectoryScript::Update() {
  UIManager* ui = UIManager::instance.get();
  if (!ui || !ui->startgame || !objectToMove) return;
  Input& input = Input::Current();
  // A press on the interface neither aims nor throws, but a phone already in flight must keep
  // moving.
  if (press_.OnInterface(input)) {
    if (startshooting && !isFail) MoveTowards();
    return;
  }
  if (input.GetMouseButton(0) && !startshooting) {
    motionValue += TouchMovement();
    // The running sum itself is clamped, so overshoot is not stored: at a limit of 3, 2.9 + 0.3
    // stays 3 and dragging back takes effect at once.
    motionValue = doubleClamp ? std::clamp(motionValue, minclamp, maxClamp)
                              : std::clamp(motionValue, -clampValue, clampValue);
    trajectoryMaxHeight = motionValue;
    if (Transform* end = StageEnd()) targetPosition = end->position();  // before the arc is drawn
    Trajectory();
    if (lineRenderer) lineRenderer->SetEnabled(true);
    int next = std::clamp(count, 0, static_cast<int>(points.size()) - 1);
    Transform& mover = objectToMove->transform();
    // A point on the phone's own position gives no direction to look in.
    if (glm::length(points[next] - mover.position()) > 1e-5f) mover.LookAt(points[next]);
  }
  if (input.GetMouseButtonUp(0) && !startshooting) {
    startshooting = true;
    if (lineRenderer) lineRenderer->SetEnabled(false);
    if (PhoneAnimRotate && phoneAnim) phoneAnim->SetTrigger("rot");
    if (releaseAudio) {
      if (releaseAudio->isActiveAndEnabled())
        releaseAudio->Play();
      else
        releaseAudio->SetEnabled(true);
    }
    StartRoutine(slowMo());
  }
  if (startshooting && !isFail) MoveTowards();
}

void TrajectoryScript::MoveTowards() {
  // After the last sample this returns early until Trajectory builds a new arc, although
  // startshooting may still be true.
  if (!gotPoints || points.empty()) return;
  Transform& mover = objectToMove->transform();
  int n = static_cast<int>(points.size());
  Vec3 next = points[std::clamp(count, 0, n - 1)];
  float dt = Time::deltaTime();
  if (isPhoneRotate) {
    Player* p = Player::instance.get();
    if (p && p->rotateModel) p->rotateModel->Rotate(phoneDirection * phoneRotationSpeed * motionValue * dt);
  } else if (!PhoneAnimRotate && glm::length(next - mover.position()) > 1e-5f) {
    // The same share of the turn per second at any frame rate (rotationSpeed / 60 of it in a
    // 60 fps frame, as it was tuned): at 120 fps the phone once lagged into the low block's corner.
    float share = 1 - std::pow(1 - std::min(1.0f, rotationSpeed / 60), dt * 60);
    // With rotationSpeed 30, a 60 fps frame turns 0.5 of the way; at 120 fps each turns about
    // 0.293, and two leave the same half. At 60 or more the turn is immediate.
    mover.SetRotation(math::Lerp(mover.rotation(), math::LookRotation(next - mover.position()), share));
  }
  mover.SetPosition(math::MoveTowards(mover.position(), next, MoveSpeed * dt));
  if (glm::length(mover.position() - next) <= kReach) {
    // At most one sample is passed per frame. After index 20 count becomes 21, equal to n, and
    // returns to 1, because sample 0 is where the phone stands.
    if (count < n) ++count;
    if (count == n) {
      done = false;
      count = 1;
      gotPoints = false;
    }
  }
}

Routine TrajectoryScript::slowMo() {
  co_await Wait(0.3);
  Time::SetTimeScale(0.2f);
  co_await Wait(0.2);
  // Sets 1 rather than the scale found at the start, so a scale set elsewhere during the wait is
  // overwritten.
  Time::SetTimeScale(1);
}

AMPERE_COMPONENT(TrajectoryScript);

}  // namespace ampere::game
