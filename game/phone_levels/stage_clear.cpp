#include "game/phone_levels/stage_clear.h"

#include "game/phone_levels/movement.h"
#include "game/phone_levels/racast_reflect.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace ampere::game {

namespace {
constexpr float kStageTween = 0.3f;
}

void StageClear::Visit(Fields& f) { f("movement", movement)("racastReflect", racastReflect); }

void StageClear::Describe(TypeBuilder<StageClear>& t) {
  t.Op("MakeAnotherShoot", &StageClear::MakeAnotherShoot);
}

void StageClear::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player") || !movement) return;
  Transform& mover = movement->transform();
  tween::Move(mover, transform().position(), kStageTween);
  if (Transform* child = mover.GetChild(0))
    tween::LocalRotate(*child, {90, 0, 180}, kStageTween).OnComplete(*this, &StageClear::MakeAnotherShoot);
  tween::Rotate(mover, {0, 0, 0}, kStageTween).OnComplete(*this, &StageClear::MakeAnotherShoot);
  // Keeps the phone, now resting on the target, from triggering it again.
  if (auto* own = object().GetComponent<Collider>()) own->SetEnabled(false);
}

void StageClear::MakeAnotherShoot() {
  if (racastReflect) {
    racastReflect->isReleased = false;
    racastReflect->isWayCorrect = false;
    if (racastReflect->chargerPin) racastReflect->chargerPin->SetEnabled(true);
  }
  if (movement) {
    movement->isReleased = false;
    // The pad caught the phone: its travel is over, whether or not it reached the path's end first
    // (which frame comes first depends on the frame rate).
    movement->startRotate = false;
    movement->currentPos = 0;
    movement->destinationPoints.clear();
  }
}

AMPERE_COMPONENT(StageClear);

}  // namespace ampere::game
