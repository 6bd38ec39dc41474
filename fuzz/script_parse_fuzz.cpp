// Input scripts: any text parses into commands and failures, never a crash, and every failure
// names its line.
#include <cstdint>
#include <string>

#include "engine/app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ampere::ParsedScript parsed = ampere::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& f : parsed.failures)
    if (f.line <= 0 || f.error.empty()) __builtin_trap();
  return 0;
}
