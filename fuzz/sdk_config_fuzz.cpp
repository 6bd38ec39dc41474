// The publisher SDK's configuration document (the shipped file and the --sdk-config override).
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/serialize/json.h"
#include "services/publisher/offline_sdk_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ampere::Log::SetQuiet(true);
  ampere::JsonRead read = ampere::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.ok()) {
    ampere::services::OfflineSdkConfig config;
    std::string error;
    if (!ampere::services::ParseOfflineSdkConfig(read.value, "fuzz.json", config, error) && error.empty())
      __builtin_trap();  // a refusal always says why
  }
  ampere::Log::ClearHistory();
  return 0;
}
