#include "platform/vibration.h"

#include <algorithm>
#include <mutex>

#include "kits/vibration/motor.h"

namespace ampere::platform {
namespace {

struct State {
  std::mutex mutex;
  std::vector<VibrationPulse> pulses;
  int inits = 0;
};
State& S() {
  static State s;
  return s;
}

void Record(VibrationPulse::Kind kind, int milliseconds) {
  // Every pulse is recorded; it reaches a motor only where the platform has one.
  milliseconds = std::max(0, milliseconds);
  VibrationPulse pulse{kind, milliseconds, RunMotor(milliseconds)};
  std::lock_guard lock(S().mutex);
  S().pulses.push_back(pulse);
}

}  // namespace

bool Vibration::isMobilePlatform() { return HasMotor(); }

void Vibration::Init() {
  std::lock_guard lock(S().mutex);
  ++S().inits;
}
void Vibration::Vibrate(int milliseconds) { Record(VibrationPulse::Kind::Milliseconds, milliseconds); }
void Vibration::VibratePop() { Record(VibrationPulse::Kind::Pop, 50); }
void Vibration::VibratePeek() { Record(VibrationPulse::Kind::Peek, 100); }

std::vector<VibrationPulse> Vibration::Pulses() {
  std::lock_guard lock(S().mutex);
  return S().pulses;
}
void Vibration::ClearPulses() {
  std::lock_guard lock(S().mutex);
  S().pulses.clear();
  S().inits = 0;
}
int Vibration::initCount() {
  std::lock_guard lock(S().mutex);
  return S().inits;
}

}  // namespace ampere::platform
