#include "game/phone_levels/stage.h"

#include "game/phone_levels/trajectory_script.h"
#include "platform/tween.h"

namespace ampere::game {

void Stage::Visit(Fields& f) {
  f("targetRotation", targetRotation)("useRotation", useRotation)("time", time)("childtime", childtime);
  f("isSpline", isSpline);
}

void Stage::Describe(TypeBuilder<Stage>& t) { t.Op("StopPhone", &Stage::StopPhone); }

void Stage::Start() { trajectoryScript = TrajectoryScript::Instance.get(); }

void Stage::Update() {
  // Spline-carried throws stop their carrier on release; boards without a spline have none.
  if (turnOffSlide && Input::Current().GetMouseButtonUp(0)) turnOffSlide = false;
}

void Stage::OnTriggerEnter(Collider& other) {
  if (isDone || !other.CompareTag("Player")) return;
  isDone = true;
  Log::Info("test");
  Invoke("StopPhone", 0.5f);
  if (useRotation) {
    // Climbs from the collider to its third ancestor; if the chain is shorter, nothing is rotated.
    Transform* t = other.transform().parent();
    for (int i = 0; i < 2 && t; ++i) t = t->parent();
    if (t) tween::LocalRotate(*t, targetRotation, time);
  }
  if (isSpline) turnOffSlide = true;
}

void Stage::StopPhone() {
  if (TrajectoryScript* s = trajectoryScript.get()) {
    s->motionValue = 0;
    s->startshooting = false;
    ++s->currentStage;
    // The next throw aims at the next stage's end from its first frame: a one-frame tap must not
    // throw the phone onto the pad it stands on.
    if (Transform* end = s->StageEnd()) s->targetPosition = end->position();
  }
  if (auto* own = object().GetComponent<Collider>()) own->SetEnabled(false);
}

AMPERE_COMPONENT(Stage);

}  // namespace ampere::game
