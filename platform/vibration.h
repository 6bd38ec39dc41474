#pragma once
// The device's vibration. Only a phone vibrates; elsewhere every pulse is recorded and dropped.
#include <string>
#include <vector>

namespace ampere::platform {

struct VibrationPulse {
  enum class Kind { Milliseconds, Pop, Peek };
  Kind kind;
  int milliseconds;  // 50 for a pop, 100 for a peek
  bool vibrated;     // false off a phone
  double time = 0;   // game time when it was asked for
};

struct Vibration {
  static void Init();
  static void Vibrate(int milliseconds);
  static void VibratePop();   // 50 ms
  static void VibratePeek();  // 100 ms
  static bool isMobilePlatform();

  // The pulses asked for since the last ClearPulses (for tests, and the headless report's
  // "vibrations": kind, milliseconds and game time of each; cleared when a run starts).
  static std::vector<VibrationPulse> Pulses();
  static void ClearPulses();
  static int initCount();
};

}  // namespace ampere::platform
