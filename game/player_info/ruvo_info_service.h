#pragma once
// The publisher SDK's single entry for questions about the player: purchases, missions and
// sessions, the native rewarded-video and app-start figures, and the savable document of all of
// it that carries the player to another installation.
//
// Where no native bridge exists the native figures answer 0 rewarded videos, an average of 0
// and −1 (unknown) for the times since app starts; the document's native parts are {}.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/player_info/ruvo_info_clock.h"
#include "game/player_info/ruvo_lazy.h"
#include "game/player_info/ruvo_value.h"
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

class RuvoInfoService {
 public:
  static RuvoInfoService& Instance() { return _lazy.Get(); }

  std::map<std::string, float> GetTotalIAPRevenue(const std::vector<std::string>& productIds,
                                                  std::optional<long long> timeInHours = std::nullopt);
  float GetTotalIAPRevenue(std::optional<long long> timeInHours = std::nullopt);
  std::map<std::string, int> GetTotalIAPPurchaseCount(const std::vector<std::string>& productIds,
                                                      std::optional<long long> timeInHours = std::nullopt);
  int GetTotalIAPPurchaseCount(std::optional<long long> timeInHours = std::nullopt);
  std::map<std::string, RuvoDateTime> GetLastPurchaseDate(const std::vector<std::string>& productIds,
                                                          bool localDateTime);
  std::optional<RuvoDateTime> GetLastPurchaseDate(bool localDateTime);
  std::string GetPurchaseHistory();

  int GetTotalRvsWatchedCount(std::optional<long long> timeInHours = std::nullopt);
  float GetAvgRvsWatchedInActiveDays();
  int GetTimeSincePreviousAppStart();
  int GetTimeSinceFirstAppStart();

  int CountSessionStartsToday();
  int GetDistinctMissionIDs(int timePeriodInDays);
  int GetCurrentMissionID();
  int GetMissionFailedStreak();

  // {"userPropertiesData":…,"iapData":[…],"gameProgressionData":{…},"nativeData":{…}}
  std::string GetSavableRuvoInfo();
  // Restores every record of a savable document. A document that is not JSON, not an object, or
  // has a member of the wrong shape is refused whole (error line, nothing changed); unknown
  // members are ignored. Returns whether it was restored.
  bool SetSavableRuvoInfo(const std::string& accountId, const std::string& jsonData);
  // The first problem that would make SetSavableRuvoInfo refuse `document`, or "".
  static std::string CheckSavableRuvoInfo(const ampere::Json& document);

  static ampere::Json ConvertToJsonNode(const RuvoValue& value) { return ToJsonNode(value); }

  // Drops the service and the records it reads, so the next use reads the current store afresh.
  static void ResetInstances();

 private:
  friend class RuvoLazy<RuvoInfoService>;
  RuvoInfoService() = default;
  static RuvoLazy<RuvoInfoService> _lazy;
};

}  // namespace Korrin::ZelkPlugins
