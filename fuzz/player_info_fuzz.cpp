// The player-info document as an import brings it: a refused document changes nothing, an
// accepted one exports again.
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/player_info/ruvo_info_service.h"

using Korrin::ZelkPlugins::RuvoInfoService;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ampere::PrefStore* store = [] {
    ampere::Log::SetQuiet(true);
    auto* s = new ampere::PrefStore(":memory:");
    ampere::PrefStore::SetCurrent(s);
    return s;
  }();
  ampere::Log::ClearHistory();
  store->DeleteAll();
  RuvoInfoService::ResetInstances();
  std::string text(reinterpret_cast<const char*>(data), size);
  RuvoInfoService::Instance().SetSavableRuvoInfo("", text);
  std::string exported = RuvoInfoService::Instance().GetSavableRuvoInfo();
  if (!RuvoInfoService::Instance().SetSavableRuvoInfo("", exported)) __builtin_trap();
  return 0;
}
