#pragma once
// The native info service: rewarded-video and app-start figures the publisher's native library
// keeps, its savable data and the user properties.
#include <optional>
#include <string>

#include "game/player_info/ruvo_value.h"
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

class IZelkRuvoOffersAPIService {
 public:
  virtual ~IZelkRuvoOffersAPIService() = default;
  virtual int GetTotalRvsWatchedCount(long long timeInHours) = 0;  // −1 hours: all time
  virtual float GetAvgRvsWatchedInActiveDays() = 0;
  virtual int GetTimeSincePreviousAppStart() = 0;
  virtual int GetTimeSinceFirstAppStart() = 0;
  virtual RuvoMap GetSavableRuvoInfo() = 0;
  virtual void SetSavableRuvoInfo(const ampere::Json& jsonObject) = 0;
  virtual std::optional<std::string> GetUserProperties() = 0;  // JSON text
  virtual void RestoreUserProperties(const std::string& accountId, const std::string& propertiesJson) = 0;
};

}  // namespace Korrin::ZelkPlugins
