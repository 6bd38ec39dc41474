/*
 * Passes each zone's settings to the carrier's Drift, which acts on them in its own Update. The
 * tutorial zone instead holds the carrier by zeroing its speeds and later putting them back.
 */
#include "game/phone_levels/drift_zones.h"

#include "game/common/show.h"
#include "game/phone_levels/drift.h"

namespace ampere::game {

namespace {
// The carrier's drift when `other` is the carrier itself.
Drift* CarrierOf(Collider& other) {
  return other.CompareTag("PlayerParent") ? other.object().GetComponent<Drift>() : nullptr;
}
}  // namespace

void Pin::OnTriggerEnter(Collider& other) {
  if (Drift* d = CarrierOf(other)) {
    d->isPin = true;
    d->target = &transform();
    d->turnValue = rotateY;
    d->stopAtExit = stopAtExit;
  }
}

void Pin::OnTriggerExit(Collider& other) {
  if (Drift* d = CarrierOf(other)) {
    d->isPin = false;
    // AutoTurnCollider only ever sets this flag, so leaving the pin is what ends the snap on
    // release.
    d->isAutoTurn = false;
    d->stopAtExit = false;
    d->target = nullptr;
  }
}

void AutoTurnCollider::OnTriggerEnter(Collider& other) {
  if (Drift* d = CarrierOf(other)) d->isAutoTurn = true;
}

void HelpTrigger::Visit(Fields& f) {
  f("triggered", triggered)("drift", drift)("tapandHold", tapandHold)("releasetomove", releasetomove);
}

void HelpTrigger::Start() {
  if (!drift) return;
  // Taken before the zone zeroes anything, so these are the values it can give back.
  speedTemp = drift->speed;
  rotateSpeedTemp = drift->rotateSpeed;
}

void HelpTrigger::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("PlayerParent") || !drift) return;
  triggered = true;
  drift->speed = 0;
  // The zone fires once; from here triggered keeps Update at work.
  if (auto* own = object().GetComponent<Collider>()) own->SetEnabled(false);
  Show(tapandHold, true);
}

void HelpTrigger::Update() {
  if (!triggered || !drift) return;
  Input& input = Input::Current();
  if (drift->isAutoTurn) {
    if (input.GetMouseButtonUp(0)) {
      triggered = false;
      drift->speed = speedTemp;
      drift->rotateSpeed = rotateSpeedTemp;
      object().SetActive(false);
      Show(releasetomove, false);
    } else {
      // Freezes the swing while the press is still held; only the release restores both speeds and
      // retires the zone.
      drift->rotateSpeed = 0;
      Log::Info("Release Move");
      Show(releasetomove, true);
      Show(tapandHold, false);
    }
  } else if (input.GetMouseButton(0)) {
    drift->speed = speedTemp;
    Show(tapandHold, false);
  } else {
    // Letting go before the auto-turn zone stops the carrier again and brings the hint back.
    drift->speed = 0;
    Show(tapandHold, true);
  }
}

AMPERE_COMPONENT(Pin);
AMPERE_COMPONENT(AutoTurnCollider);
AMPERE_COMPONENT(HelpTrigger);

}  // namespace ampere::game
