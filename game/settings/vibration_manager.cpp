/*
 * Awake settles canVibrate from the stored preferences, and the three vibrate methods test that
 * flag before they call the plugin. The settings switches change the same flag and the same
 * vibrate key.
 */
#include "game/settings/vibration_manager.h"

#include "platform/engine.h"
#include "platform/vibration.h"

namespace ampere::game {

Ref<VibrationManager> VibrationManager::instance;

void VibrationManager::Awake() {
  if (!instance) instance = this;
  if (Prefs::GetInt("vibrate", 0) == 1) {
    canVibrate = false;
  } else if (defaultOff && Prefs::GetInt("defaultvibrate", 0) == 0) {
    // The defaultvibrate mark makes the authored default apply once: if the player then switches
    // vibration on, vibrate is 0 and the mark is 1, so the next Awake takes the last branch.
    Prefs::SetInt("vibrate", 1);
    canVibrate = false;
    Prefs::SetInt("defaultvibrate", 1);
  } else {
    canVibrate = true;
  }
}

void VibrationManager::Start() { platform::Vibration::Init(); }

void VibrationManager::Visit(Fields& f) { f("canVibrate", canVibrate)("defaultOff", defaultOff); }

void VibrationManager::Describe(TypeBuilder<VibrationManager>& t) {
  t.Op("Vibrate", &VibrationManager::Vibrate)
      .Op("VibratePop", &VibrationManager::VibratePop)
      .Op("VibratePeek", &VibrationManager::VibratePeek);
}

void VibrationManager::Vibrate(int value) {
  if (canVibrate) platform::Vibration::Vibrate(value);
}
void VibrationManager::VibratePop() {
  if (canVibrate) platform::Vibration::VibratePop();
}
void VibrationManager::VibratePeek() {
  if (canVibrate) platform::Vibration::VibratePeek();
}

AMPERE_COMPONENT(VibrationManager);

}  // namespace ampere::game
