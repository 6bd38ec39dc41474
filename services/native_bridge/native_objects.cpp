#include "platform/native_bridge.h"

namespace ampere::platform {

// Desktop builds have no Java side; the phone builds bring their own bridge.
bool NativeObjectsAvailable() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

}  // namespace ampere::platform
