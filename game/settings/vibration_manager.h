#pragma once
// Decides, per scene, whether the device may vibrate (the player's switch, and an authored
// default of off for fresh installations), and drives the vibration plugin.
#include "platform/engine.h"

namespace ampere::game {

class VibrationManager : public Behaviour {
 public:
  static Ref<VibrationManager> instance;
  bool canVibrate = false;
  bool defaultOff = false;

  void Awake() override;
  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<VibrationManager>& t);

  void Vibrate(int value);
  void VibratePop();
  void VibratePeek();
};

}  // namespace ampere::game
