/*
 * Records purchases with a US dollar price and a timestamp, and answers revenue, count and
 * last-purchase questions by scanning the list. A reported purchase first goes through the
 * currency converter, and only the converter's callback appends and saves it. The list mirrors one
 * preference key: Lock reloads it when the current store has changed, and SaveData rewrites it
 * whole. Queries hold the lock for the full scan, so they see one consistent list.
 */
#include "game/player_info/ruvo_info_iap_manager.h"

#include <cmath>
#include <set>

#include "game/player_info/store_serial.h"
#include "platform/engine.h"
#include "platform/publisher_sdk.h"

namespace Korrin::ZelkPlugins {

using ampere::Json;
using ampere::Log;
using ampere::Prefs;
using ampere::Str;

RuvoLazy<RuvoInfoIAPManager> RuvoInfoIAPManager::_instance;

RuvoInfoIAPManager::RuvoInfoIAPManager() {
  Log::Debug("RuvoInfoIAPManager: initialized");
  ReadData();
}

// The caller must keep the returned lock while it uses the list. The mutex is not recursive, so a
// method holding it must not call another public method that locks, such as IapDataList.
std::unique_lock<std::mutex> RuvoInfoIAPManager::Lock() const {
  std::unique_lock lock(_mutex);
  // Another store is another player's: never mix its purchases with these, nor write these into it.
  if (CurrentStoreSerial() != _storeSerial) const_cast<RuvoInfoIAPManager*>(this)->ReadData();
  return lock;
}

// Replaces the list without locking, so apart from the constructor it must run with the mutex
// held, as it does from Lock. The serial is noted before the read so that a store switched in
// between is noticed at the next Lock.
void RuvoInfoIAPManager::ReadData() {
  _storeSerial = CurrentStoreSerial();
  const std::string text = Prefs::GetString(IAPData::PLAYER_PREFS_KEY, "");
  _iapDataList = IAPDataListWrapper::Parse(text, "RuvoInfoService::ReadData").list;
  Log::Debug("RuvoInfoService::ReadData: data = " + text);
  Log::Debug(Str("RuvoInfoService::ReadData: deserializedDataCount = ", _iapDataList.size()));
}

void RuvoInfoIAPManager::SaveData() {
  const std::string text = IAPDataListWrapper{_iapDataList}.ToJson().dump();
  Prefs::SetString(IAPData::PLAYER_PREFS_KEY, text);
  Log::Debug("RuvoInfoService::SaveData: dataJsonString = " + text);
  Prefs::Save();
}

void RuvoInfoIAPManager::ReportIAP(const std::string& mainId, const std::string& id, const std::string& name,
                                   const std::string& description, float localizedPrice,
                                   const std::string& transactionId, const std::string& currency,
                                   bool isSubscription) {
  // The strings are captured by copy because the callback may run after ReportIAP has returned and
  // its reference parameters are gone.
  ZelkForeignExchangeManager::Exchange(
      currency, localizedPrice,
      [this, mainId, id, name, description, transactionId, isSubscription, currency](
          float convertedPrice, const std::optional<std::string>& error) {
        float price = convertedPrice;
        if (error) {
          Log::Warning(Str("RuvoInfoIAPManager::ReportIAP: could not convert the price of \"", id, "\" from ",
                           currency, " (", *error, "); recorded at 0"));
          // The purchase is still recorded after a failed conversion, so it counts in the purchase
          // totals and dates while adding nothing to revenue.
          price = 0;
        } else if (!std::isfinite(price) || price < 0) {
          // A single NaN or infinite price would spoil every sum it enters, and a negative one
          // would lower revenue.
          price = 0;
        }
        // Locked only here and not around Exchange, so a converter that answers at once on the
        // same thread does not deadlock. The timestamp is the moment of the answer, not of the
        // report.
        auto lock = Lock();
        _iapDataList.push_back(IAPData{mainId, id, name, description, transactionId, price, isSubscription,
                                       RuvoInfoClock::NowMillis()});
        SaveData();
      });
}

bool RuvoInfoIAPManager::InWindow(const IAPData& d, std::optional<long long> timeInHours,
                                  long long now) const {
  // An absent or negative period means no limit, which is how callers ask for the whole history.
  if (!timeInHours || *timeInHours < 0) return true;
  // A window longer than the clock can count back covers every purchase.
  long long span = 0, since = 0;
  if (__builtin_mul_overflow(*timeInHours, 3600000LL, &span) || __builtin_sub_overflow(now, span, &since))
    return true;
  // The lower bound is exclusive. For 24 hours the span is 86400000 ms, so with now at 1000000000
  // a purchase at 913600000 is out and one at 913600001 is in. A period of 0 puts the bound at now
  // itself.
  return d.timestampMillis > since;
}

std::map<std::string, float> RuvoInfoIAPManager::GetTotalIAPRevenue(
    const std::vector<std::string>& productIds, std::optional<long long> timeInHours) const {
  auto lock = Lock();
  // The set makes a product id passed twice count once, and keeps the lookup cheap for each
  // purchase.
  std::set<std::string> wanted(productIds.begin(), productIds.end());
  // Read once, so that the whole scan is judged against the same instant.
  long long now = RuvoInfoClock::NowMillis();
  std::map<std::string, float> out;
  for (const IAPData& d : _iapDataList)
    if (wanted.count(d.id) && InWindow(d, timeInHours, now)) out[d.id] += d.priceInUsd;
  return out;
}

float RuvoInfoIAPManager::GetTotalIAPRevenue(std::optional<long long> timeInHours) const {
  auto lock = Lock();
  long long now = RuvoInfoClock::NowMillis();
  float total = 0;
  for (const IAPData& d : _iapDataList)
    if (InWindow(d, timeInHours, now)) total += d.priceInUsd;
  return total;
}

std::map<std::string, int> RuvoInfoIAPManager::GetTotalIAPPurchaseCount(
    const std::vector<std::string>& productIds, std::optional<long long> timeInHours) const {
  auto lock = Lock();
  std::set<std::string> wanted(productIds.begin(), productIds.end());
  long long now = RuvoInfoClock::NowMillis();
  std::map<std::string, int> out;
  for (const IAPData& d : _iapDataList)
    if (wanted.count(d.id) && InWindow(d, timeInHours, now)) out[d.id] += 1;
  return out;
}

int RuvoInfoIAPManager::GetTotalIAPPurchaseCount(std::optional<long long> timeInHours) const {
  auto lock = Lock();
  long long now = RuvoInfoClock::NowMillis();
  int count = 0;
  for (const IAPData& d : _iapDataList)
    if (InWindow(d, timeInHours, now)) ++count;
  return count;
}

std::map<std::string, RuvoDateTime> RuvoInfoIAPManager::GetLastPurchaseDate(
    const std::vector<std::string>& productIds, bool localDateTime) const {
  auto lock = Lock();
  // Works on raw milliseconds and converts only the winners at the end. The maximum is searched
  // for because a restored list need not be in time order.
  std::map<std::string, long long> latest;
  for (const std::string& pid : productIds)
    for (const IAPData& d : _iapDataList)
      if (d.id == pid) {
        // emplace inserts only for the first purchase of a product; later ones replace the value
        // when newer. A product id passed twice just repeats the scan with the same result.
        auto [it, fresh] = latest.emplace(pid, d.timestampMillis);
        if (!fresh && d.timestampMillis > it->second) it->second = d.timestampMillis;
      }
  std::map<std::string, RuvoDateTime> out;
  for (const auto& [pid, ms] : latest) out[pid] = RuvoInfoClock::ToDateTime(ms, localDateTime);
  return out;
}

std::optional<RuvoDateTime> RuvoInfoIAPManager::GetLastPurchaseDate(bool localDateTime) const {
  auto lock = Lock();
  // Must come before front(), which is undefined on an empty vector.
  if (_iapDataList.empty()) return std::nullopt;
  long long latest = _iapDataList.front().timestampMillis;
  for (const IAPData& d : _iapDataList) latest = std::max(latest, d.timestampMillis);
  return RuvoInfoClock::ToDateTime(latest, localDateTime);
}

// Strips the wrapper object by cutting from the first '[' to the last ']', so {"list":[{...}]}
// becomes [{...}]. Brackets inside product names do no harm as they lie within the outer array.
// The wrapper must not gain another array member, or the cut would take in both.
std::string RuvoInfoIAPManager::GetPurchaseHistory() const {
  auto lock = Lock();
  const std::string text = IAPDataListWrapper{_iapDataList}.ToJson().dump();
  size_t first = text.find('[');
  size_t last = text.rfind(']');
  if (first == std::string::npos || last == std::string::npos || last < first) return "[]";
  return text.substr(first, last - first + 1);
}

RuvoList RuvoInfoIAPManager::GetSavableRuvoInfo() const {
  auto lock = Lock();
  RuvoList out;
  for (const IAPData& d : _iapDataList) out.push_back(d.ToValue());
  return out;
}

void RuvoInfoIAPManager::SetSavableRuvoInfo(const Json& jsonData) {
  // A restore that is not a list would wipe the recorded purchases; keep them instead.
  if (!jsonData.is_array()) {
    Log::Error(
        "RuvoInfoIAPManager::SetSavableRuvoInfo: expected a JSON array of purchases; purchases left "
        "unchanged");
    return;
  }
  auto lock = Lock();
  // The bare array is wrapped under "list" to reuse the parser for stored data. The result
  // replaces the recorded purchases and does not merge with them.
  _iapDataList =
      IAPDataListWrapper::FromJson(Json{{"list", jsonData}}, "RuvoInfoIAPManager::SetSavableRuvoInfo").list;
  SaveData();
}

std::vector<IAPData> RuvoInfoIAPManager::IapDataList() const {
  auto lock = Lock();
  return _iapDataList;
}

}  // namespace Korrin::ZelkPlugins
