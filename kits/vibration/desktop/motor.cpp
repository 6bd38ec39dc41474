#include "kits/vibration/motor.h"

namespace ampere::platform {

// Desktop builds have no motor; a phone build's back end drives the device.
bool HasMotor() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

bool RunMotor(int) { return false; }

}  // namespace ampere::platform
