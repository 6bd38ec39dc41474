/*
 * Turns an obstacle entering the trigger into a near-miss call on the UI manager, if there is one.
 */
#include "game/phone_levels/near_miss.h"

#include "game/flow/ui_manager.h"
#include "platform/engine.h"

namespace ampere::game {

void NearMiss::Describe(TypeBuilder<NearMiss>& t) { t.Op("CallNearMiss", &NearMiss::CallNearMiss); }

void NearMiss::OnTriggerEnter(Collider& other) {
  // During the 0.1 s delay an obstacle that goes on to hit the phone can break it before the
  // reward call runs.
  if (other.CompareTag("Obstacle")) Invoke("CallNearMiss", 0.1f);
}

void NearMiss::CallNearMiss() {
  Log::Info("Near Miss!");
  if (UIManager::instance) UIManager::instance->CallNearMiss();
}

AMPERE_COMPONENT(NearMiss);
AMPERE_COMPONENT(Obstacle);

}  // namespace ampere::game
