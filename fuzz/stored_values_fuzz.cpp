// The JSON values kept in the preference store (the mission list, the purchase history), as a
// damaged store or another build may have left them: read at start-up, asked about, saved again.
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/player_info/ruvo_info_game_progression_manager.h"
#include "game/player_info/ruvo_info_iap_manager.h"
#include "game/player_info/ruvo_info_service.h"

using namespace Korrin::ZelkPlugins;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ampere::PrefStore* store = [] {
    ampere::Log::SetQuiet(true);
    auto* s = new ampere::PrefStore(":memory:");
    ampere::PrefStore::SetCurrent(s);
    return s;
  }();
  ampere::Log::ClearHistory();
  std::string text(reinterpret_cast<const char*>(data), size);
  store->DeleteAll();
  store->SetString(RuvoInfoGameProgressionManager::RUVO_INFO_MISSION_IDS_KEY, text);
  store->SetString("IAP_RUVO_DATA_PLAYER_PREFS", text);
  RuvoInfoService::ResetInstances();
  auto& service = RuvoInfoService::Instance();
  service.GetDistinctMissionIDs(7);
  service.GetTotalIAPRevenue(24);
  service.GetPurchaseHistory();
  service.GetLastPurchaseDate(true);
  RuvoInfoGameProgressionManager::Instance().TrackMissionStarted(5);
  RuvoInfoGameProgressionManager::Instance().OnNewSessionStarted();
  service.GetSavableRuvoInfo();
  return 0;
}
