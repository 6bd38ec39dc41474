#pragma once
// Every in-app purchase the publisher SDK reports, priced in US dollars and timestamped, kept in
// the preference store, with revenue, count and last-purchase answers over them.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/player_info/iap_data.h"
#include "game/player_info/ruvo_info_clock.h"
#include "game/player_info/ruvo_lazy.h"
#include "game/player_info/ruvo_value.h"
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

class RuvoInfoIAPManager {
 public:
  static RuvoInfoIAPManager& Instance() { return _instance.Get(); }
  static void ResetInstance() { _instance.Reset(); }

  // Recorded once the currency converter answers (at price 0 when it fails).
  void ReportIAP(const std::string& mainId, const std::string& id, const std::string& name,
                 const std::string& description, float localizedPrice, const std::string& transactionId,
                 const std::string& currency, bool isSubscription);

  // `timeInHours` absent or negative: all purchases; else those of the last so many hours.
  // The per-product maps hold only ids of `productIds` that have purchases.
  std::map<std::string, float> GetTotalIAPRevenue(const std::vector<std::string>& productIds,
                                                  std::optional<long long> timeInHours) const;
  float GetTotalIAPRevenue(std::optional<long long> timeInHours) const;
  std::map<std::string, int> GetTotalIAPPurchaseCount(const std::vector<std::string>& productIds,
                                                      std::optional<long long> timeInHours) const;
  int GetTotalIAPPurchaseCount(std::optional<long long> timeInHours) const;
  std::map<std::string, RuvoDateTime> GetLastPurchaseDate(const std::vector<std::string>& productIds,
                                                          bool localDateTime) const;
  std::optional<RuvoDateTime> GetLastPurchaseDate(bool localDateTime) const;
  std::string GetPurchaseHistory() const;

  RuvoList GetSavableRuvoInfo() const;
  void SetSavableRuvoInfo(const ampere::Json& jsonData);

  std::vector<IAPData> IapDataList() const;

 private:
  friend class RuvoLazy<RuvoInfoIAPManager>;
  RuvoInfoIAPManager();
  // Holds the lock; reads the list again first when the current store is not the one read.
  std::unique_lock<std::mutex> Lock() const;
  void ReadData();
  void SaveData();
  bool InWindow(const IAPData& d, std::optional<long long> timeInHours, long long now) const;

  static RuvoLazy<RuvoInfoIAPManager> _instance;

  mutable std::mutex _mutex;
  std::vector<IAPData> _iapDataList;
  unsigned long long _storeSerial = 0;  // the store the list was read from
};

}  // namespace Korrin::ZelkPlugins
