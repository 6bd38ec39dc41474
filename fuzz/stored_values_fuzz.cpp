// The JSON values kept in the preference store (the mission list, the purchase history), as a
// damaged store or another build may have left them: read at start-up, asked about, saved again.
#include <cstdint>
#include <string>

#include "fuzz/fresh_store.h"
#include "game/player_info/ruvo_info_game_progression_manager.h"
#include "game/player_info/ruvo_info_iap_manager.h"

using namespace Korrin::ZelkPlugins;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ampere::PrefStore& store = FreshStore();
  std::string text(reinterpret_cast<const char*>(data), size);
  // Stored before the service starts, as a store from an earlier run holds them.
  store.SetString(RuvoInfoGameProgressionManager::RUVO_INFO_MISSION_IDS_KEY, text);
  store.SetString("IAP_RUVO_DATA_PLAYER_PREFS", text);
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
