// The notification system's flat records in the store ("id=fireTime;..."): the lock and
// identifier lists read back at start-up.
#include <cstdint>
#include <string_view>

#include "game/notifications/Internal/key_value_record.h"

using namespace Olvane::GameServices::LocalNotificationSystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [key, value] : SplitKeyValueRecord(text)) {
    if (key.empty()) __builtin_trap();
    ParseInt64(value);
    ParseInt32(value);
  }
  return 0;
}
