/*
 * Each switch does two things: it stores its state in Prefs under soundon, vibrate or bgon, and
 * applies it at once through the audio sources, VibrationManager or pluginScript. Start replays
 * the stored off states through the same methods, so a new scene begins with the choices made
 * earlier. The managers are tested before use, so a choice is still stored when one of them is
 * absent. The remaining operations open a popup group or pass the request on to the publisher's
 * code.
 */
#include "game/settings/settings.h"

#include "game/flow/plugin_script.h"
#include "game/publisher/zelk_manager.h"
#include "game/settings/vibration_manager.h"
#include "platform/publisher_sdk.h"

namespace ampere::game {

namespace {
// Without a world or its AudioSources system nothing is muted, but the callers still store the
// preference.
void MuteEverything(World* world, bool muted) {
  if (!world) return;
  if (auto* sources = world->GetSystem<AudioSources>()) sources->SetAllMuted(muted);
}
void Show(const Ref<Object>& o) {
  if (o) o->SetActive(true);
}
}  // namespace

void settings::Visit(Fields& f) {
  f("groupA", groupA)("groupB", groupB)("musicOff", musicOff)("hapticOff", hapticOff)("bgOff", bgOff);
}

void settings::Describe(TypeBuilder<settings>& t) {
  t.Op("SoundOff", &settings::SoundOff)
      .Op("SoundOn", &settings::SoundOn)
      .Op("HapticOff", &settings::HapticOff)
      .Op("HapticOn", &settings::HapticOn)
      .Op("BgOff", &settings::BgOff)
      .Op("BgOn", &settings::BgOn)
      .Op("OpenSettingsPopUp", &settings::OpenSettingsPopUp)
      .Op("PrivacySettingsButtonClick", &settings::PrivacySettingsButtonClick)
      .Op("TermsOfUseButtonClick", &settings::TermsOfUseButtonClick)
      .Op("PrivacyPolicyButtonClick", &settings::PrivacyPolicyButtonClick)
      .Op("ShowRateUsPopUpAfterLevel", &settings::ShowRateUsPopUpAfterLevel)
      .Op("RateUsButtonClick", &settings::RateUsButtonClick);
}

void settings::Start() {
  // A key that was never written reads as 0, which counts as on, so only a stored 1 needs work
  // here.
  if (Prefs::GetInt("soundon", 0) == 1) {
    Show(musicOff);
    SoundOff();
  }
  if (Prefs::GetInt("vibrate", 0) == 1) {
    Show(hapticOff);
    HapticOff();
  }
  if (Prefs::GetInt("bgon", 0) == 1) {
    Show(bgOff);
    BgOff();
  }
}

// The device-wide mute also covers sources made later, so no effect of a later scene sounds;
// the music is let through again while it is switched on.
void settings::SoundOff() {
  MuteEverything(object().world(), true);
  Prefs::SetInt("soundon", 1);
  // With bgon at 1 this call is skipped, so switching the sound off cannot start music that is
  // switched off.
  if (Prefs::GetInt("bgon", 0) == 0 && pluginScript::Instance) pluginScript::Instance->Sound(true);
}

void settings::SoundOn() {
  MuteEverything(object().world(), false);
  Prefs::SetInt("soundon", 0);
}

void settings::HapticOff() {
  Prefs::SetInt("vibrate", 1);
  if (VibrationManager::instance) VibrationManager::instance->canVibrate = false;
}

void settings::HapticOn() {
  Prefs::SetInt("vibrate", 0);
  if (VibrationManager::instance) VibrationManager::instance->canVibrate = true;
}

void settings::BgOff() {
  Prefs::SetInt("bgon", 1);
  if (pluginScript::Instance) pluginScript::Instance->Sound(false);
}

void settings::BgOn() {
  Prefs::SetInt("bgon", 0);
  if (pluginScript::Instance) pluginScript::Instance->Sound(true);
}

void settings::OpenSettingsPopUp() {
  // The test for the manager comes first, so without a ZelkManager the popup is groupA.
  bool privacy = ZelkManager::Instance && ZelkManager::Instance->ShouldShowPrivacySettings();
  Show(privacy ? groupB : groupA);
}

void settings::PrivacySettingsButtonClick() {
  Korrin::ZelkPlugins::ZelkPrivacySettings::ShowPrivacySettings(nullptr);
}

void settings::TermsOfUseButtonClick() {
  if (ZelkManager::Instance) ZelkManager::Instance->ShowTermsOfUse();
}

void settings::PrivacyPolicyButtonClick() {
  if (ZelkManager::Instance) ZelkManager::Instance->ShowPrivacyPolicy();
}

void settings::ShowRateUsPopUpAfterLevel() { Korrin::ZelkPlugins::ZelkRateUs::Popup(); }

void settings::RateUsButtonClick() { Korrin::ZelkPlugins::ZelkRateUs::Button(); }

AMPERE_COMPONENT(settings);

}  // namespace ampere::game
