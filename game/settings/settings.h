#pragma once
// The settings popup: sound, music and vibration switches (stored, a 1 meaning off, and applied
// again by every level at its start), and the publisher's privacy settings, terms of use,
// privacy policy and rate-us prompt.
#include "platform/engine.h"

namespace ampere::game {

class settings : public Behaviour {
 public:
  Ref<Object> groupA;  // the popup without the privacy-settings button
  Ref<Object> groupB;  // with it
  Ref<Object> musicOff;
  Ref<Object> hapticOff;
  Ref<Object> bgOff;

  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<settings>& t);

  void SoundOff();
  void SoundOn();
  void HapticOff();
  void HapticOn();
  void BgOff();
  void BgOn();
  void OpenSettingsPopUp();
  void PrivacySettingsButtonClick();
  void TermsOfUseButtonClick();
  void PrivacyPolicyButtonClick();
  void ShowRateUsPopUpAfterLevel();
  void RateUsButtonClick();
};

}  // namespace ampere::game
