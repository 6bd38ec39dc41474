#include "game/puzzles/rotate_controller.h"

#include <algorithm>
#include <cmath>

namespace ampere::game {

Ref<RotateController> RotateController::instance;

void RotateController::Visit(Fields& f) {
  f("BallsInParent", BallsInParent)("ballPrefab", ballPrefab)("maxLiveBalls", maxLiveBalls);
  f("maxTurnSpeed", maxTurnSpeed);
}

void RotateController::Awake() {
  if (!instance) instance = this;
}
void RotateController::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

int RotateController::LiveBalls() const {
  // Balls awaiting deferred destruction are still children, so they are left out of the count.
  int n = 0;
  if (BallsInParent)
    for (Transform* c : BallsInParent->children()) n += !c->object().destroying();
  return n;
}

void RotateController::Update() {
  Input& in = Input::Current();
  Camera* cam = Camera::main();
  if (!in.GetMouseButton(0) || !cam) return;
  Vec3 s = cam->WorldToScreenPoint(transform().position());
  Vec3 p = in.mousePosition();
  float a = std::atan2(p.y - s.y, p.x - s.x) * 57.29578f;
  Quat target = math::Euler({0, 0, a - 90});
  Quat now = transform().rotation();
  // Eases towards the finger by the same share per second at any frame rate (5/6 of the way in
  // a 60 fps frame, as it was tuned).
  float t = 1 - std::pow(1.0f / 6, Time::deltaTime() * 60);
  Quat next = glm::normalize(glm::lerp(now, glm::dot(now, target) < 0 ? -target : target, t));
  // Hold the turn to what the balls can follow in one frame.
  float limit = maxTurnSpeed * Time::deltaTime();
  float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(now) * next)));
  if (angle > 180) angle = 360 - angle;
  if (limit > 0 && angle > limit) next = glm::slerp(now, next, limit / angle);
  transform().SetRotation(next);
  if (Rigidbody* rb = object().GetComponent<Rigidbody>(); rb && rb->isKinematic()) rb->MoveRotation(next);
}

AMPERE_COMPONENT(RotateController);

}  // namespace ampere::game
