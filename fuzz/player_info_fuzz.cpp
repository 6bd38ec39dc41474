// The player-info document as an import brings it: a refused document changes nothing, an
// accepted one exports again.
#include <cstdint>
#include <string>

#include "fuzz/fresh_store.h"

using Korrin::ZelkPlugins::RuvoInfoService;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshStore();
  std::string text(reinterpret_cast<const char*>(data), size);
  RuvoInfoService::Instance().SetSavableRuvoInfo("", text);
  std::string exported = RuvoInfoService::Instance().GetSavableRuvoInfo();
  if (!RuvoInfoService::Instance().SetSavableRuvoInfo("", exported)) __builtin_trap();
  return 0;
}
