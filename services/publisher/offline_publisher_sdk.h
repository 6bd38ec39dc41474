#pragma once
// The publisher SDK for desktop and headless runs: a fixed currency table, no native services
// unless one is registered, and the player-info feed driven by the mission events it sees.
#include <map>
#include <mutex>
#include <string>

#include "platform/publisher_sdk.h"

namespace ampere::services {

class OfflinePublisherSdk : public platform::PublisherSdk {
 public:
  OfflinePublisherSdk();

  void Exchange(const std::string& currency, float amount, ExchangeHandler completionHandler) override;
  std::shared_ptr<platform::NativeObject> GetServiceJavaObject(const std::string& serviceName) override;
  void SetPlayerInfoFeed(platform::PlayerInfoFeed* feed) override;

  // US dollars per unit of `currency` (ISO code, any case).
  void SetRate(const std::string& currency, double usdPerUnit);
  // Hands out `object` for `serviceName` (a stand-in of a native service).
  void RegisterServiceObject(const std::string& serviceName, std::shared_ptr<platform::NativeObject> object);

  // Every analytics event the SDK records passes here: the mission events ("missionStarted",
  // "missionFailed", "missionCompleted" with "missionID") feed the player-info records.
  void OnAnalyticsEvent(const std::string& eventName, const std::map<std::string, std::string>& params);
  // The run's SDK session: the first call feeds a new session; later ones do nothing, as the
  // SDK is set up more than once per run.
  void StartSession();

 private:
  std::mutex mutex_;
  std::map<std::string, double> usdPerUnit_;
  std::map<std::string, std::shared_ptr<platform::NativeObject>> services_;
  platform::PlayerInfoFeed* feed_ = nullptr;
  bool sessionStarted_ = false;
};

}  // namespace ampere::services
