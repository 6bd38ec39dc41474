/*
 * Answers questions about the player by forwarding them to the purchase record, the progression
 * record or the native bridge, and holds no data of its own. GetSavableRuvoInfo gathers all three
 * sources into one JSON document. SetSavableRuvoInfo takes such a document back: it parses, runs
 * CheckSavableRuvoInfo over the whole, and only then hands each part to its owner. The bridge can
 * be null, so its callers here test it and fall back to a default.
 */
#include "game/player_info/ruvo_info_service.h"

#include "game/player_info/iap_data.h"
#include "game/player_info/ruvo_info_game_progression_manager.h"
#include "game/player_info/ruvo_info_iap_manager.h"
#include "game/player_info/ruvo_info_native_bridge.h"
#include "platform/engine.h"

namespace Korrin::ZelkPlugins {

using ampere::Json;
using ampere::Log;
using ampere::Str;

RuvoLazy<RuvoInfoService> RuvoInfoService::_lazy;

namespace {
// Looked up on each call instead of being kept, so the first question after ResetInstances reaches
// the new record.
RuvoInfoIAPManager& Iap() { return RuvoInfoIAPManager::Instance(); }
RuvoInfoGameProgressionManager& Progression() { return RuvoInfoGameProgressionManager::Instance(); }
}  // namespace

std::map<std::string, float> RuvoInfoService::GetTotalIAPRevenue(const std::vector<std::string>& productIds,
                                                                 std::optional<long long> timeInHours) {
  return Iap().GetTotalIAPRevenue(productIds, timeInHours);
}
float RuvoInfoService::GetTotalIAPRevenue(std::optional<long long> timeInHours) {
  return Iap().GetTotalIAPRevenue(timeInHours);
}
std::map<std::string, int> RuvoInfoService::GetTotalIAPPurchaseCount(
    const std::vector<std::string>& productIds, std::optional<long long> timeInHours) {
  return Iap().GetTotalIAPPurchaseCount(productIds, timeInHours);
}
int RuvoInfoService::GetTotalIAPPurchaseCount(std::optional<long long> timeInHours) {
  return Iap().GetTotalIAPPurchaseCount(timeInHours);
}
std::map<std::string, RuvoDateTime> RuvoInfoService::GetLastPurchaseDate(
    const std::vector<std::string>& productIds, bool localDateTime) {
  return Iap().GetLastPurchaseDate(productIds, localDateTime);
}
std::optional<RuvoDateTime> RuvoInfoService::GetLastPurchaseDate(bool localDateTime) {
  return Iap().GetLastPurchaseDate(localDateTime);
}
std::string RuvoInfoService::GetPurchaseHistory() { return Iap().GetPurchaseHistory(); }

int RuvoInfoService::GetTotalRvsWatchedCount(std::optional<long long> timeInHours) {
  auto bridge = RuvoInfoNativeBridge::Impl();
  // The bridge takes a plain number, so an absent period becomes its all-time value of −1.
  return bridge ? bridge->GetTotalRvsWatchedCount(timeInHours.value_or(-1)) : 0;
}
float RuvoInfoService::GetAvgRvsWatchedInActiveDays() {
  auto bridge = RuvoInfoNativeBridge::Impl();
  return bridge ? bridge->GetAvgRvsWatchedInActiveDays() : 0.f;
}
int RuvoInfoService::GetTimeSincePreviousAppStart() {
  auto bridge = RuvoInfoNativeBridge::Impl();
  // 0 would read as a start that has only just happened, hence the negative fallback.
  return bridge ? bridge->GetTimeSincePreviousAppStart() : -1;
}
int RuvoInfoService::GetTimeSinceFirstAppStart() {
  auto bridge = RuvoInfoNativeBridge::Impl();
  return bridge ? bridge->GetTimeSinceFirstAppStart() : -1;
}

int RuvoInfoService::CountSessionStartsToday() { return Progression().CountSessionStartsToday(); }
int RuvoInfoService::GetDistinctMissionIDs(int timePeriodInDays) {
  return Progression().GetDistinctMissionIDs(timePeriodInDays);
}
int RuvoInfoService::GetCurrentMissionID() { return Progression().GetCurrentMissionID(); }
int RuvoInfoService::GetMissionFailedStreak() { return Progression().GetMissionFailedStreak(); }

std::string RuvoInfoService::GetSavableRuvoInfo() {
  auto bridge = RuvoInfoNativeBridge::Impl();
  Json userProperties = Json::object();
  if (bridge) {
    // Absent text, or text that does not parse to an object, leaves {} in place, because
    // CheckSavableRuvoInfo refuses any other kind for this member.
    if (auto text = bridge->GetUserProperties()) {
      ampere::JsonRead parsed = ampere::ParseJson(*text);
      if (parsed.value.is_object()) userProperties = std::move(parsed.value);
    }
  }
  Json doc = Json::object();
  doc["userPropertiesData"] = std::move(userProperties);
  doc["iapData"] = ConvertToJsonNode(Iap().GetSavableRuvoInfo());
  doc["gameProgressionData"] = ConvertToJsonNode(Progression().GetSavableRuvoInfo());
  doc["nativeData"] = bridge ? ConvertToJsonNode(bridge->GetSavableRuvoInfo()) : Json::object();
  return doc.dump();
}

// Stops at the first problem and changes nothing. Every member is optional, so {} passes. The
// contents of userPropertiesData and nativeData are not looked into, only that they are objects.
std::string RuvoInfoService::CheckSavableRuvoInfo(const Json& document) {
  if (!document.is_object()) return "the document is not a JSON object";
  for (const char* m : {"userPropertiesData", "gameProgressionData", "nativeData"})
    if (document.contains(m) && !document[m].is_object()) return Str(m, ": expected an object");
  if (document.contains("iapData")) {
    const Json& list = document["iapData"];
    if (!list.is_array()) return "iapData: expected an array";
    // The index is put before the purchase's own message, as in "iapData[2]: priceInUsd: expected
    // a number".
    for (size_t i = 0; i < list.size(); ++i)
      if (std::string why = IAPData::Check(list[i]); !why.empty()) return Str("iapData[", i, "]: ", why);
  }
  if (document.contains("gameProgressionData")) {
    const Json& p = document["gameProgressionData"];
    int v = 0;
    // ReadInt comes first in the test, so `v` is compared only after it has been filled.
    for (const char* m : {"currentMission", "sessionStartsToday", "lastSessionDay", "missionFailedStreak"})
      if (p.contains(m) && (!ReadInt(p, m, v) || v < 0))
        return Str("gameProgressionData.", m, ": expected an integer of 0 or more");
    if (p.contains("currentMissions")) {
      const Json& list = p["currentMissions"];
      if (!list.is_array()) return "gameProgressionData.currentMissions: expected an array";
      // Mission ids and day numbers (yyMMdd) are never negative in the store.
      int date = 0;
      // Stricter than the progression manager, which skips a bad entry and keeps the others: here
      // {"missionId": 7, "date": -1} in first place makes the whole document fail with an error
      // naming currentMissions[0].
      for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].is_object() || !ReadInt(list[i], "missionId", v) || !ReadInt(list[i], "date", date) ||
            v < 0 || date < 0)
          return Str("gameProgressionData.currentMissions[", i,
                     "]: expected {\"missionId\": integer of 0 or more, \"date\": integer of 0 or more}");
    }
  }
  return "";
}

bool RuvoInfoService::SetSavableRuvoInfo(const std::string& accountId, const std::string& jsonData) {
  Log::Debug("RuvoInfoService::SetSavableRuvoInfo: jsonData=" + jsonData);
  ampere::JsonRead read = ampere::ParseJson(jsonData);
  if (!read.ok()) {
    Log::Error("RuvoInfoService::SetSavableRuvoInfo: the document is not readable JSON (" + read.error +
               "); nothing restored");
    return false;
  }
  Json doc = std::move(read.value);
  // Must stay ahead of the first restore: the calls below write to separate owners and have no way
  // back, so a problem found halfway would leave the player with a mix of old and new records.
  if (std::string why = CheckSavableRuvoInfo(doc); !why.empty()) {
    Log::Error("RuvoInfoService::SetSavableRuvoInfo: " + why + "; nothing restored");
    return false;
  }
  // Extra members only cause a warning, so a document that carries more than these four can still
  // be restored.
  for (const auto& [key, value] : doc.items()) {
    if (key != "userPropertiesData" && key != "iapData" && key != "gameProgressionData" &&
        key != "nativeData")
      Log::Warning("RuvoInfoService::SetSavableRuvoInfo: ignoring unknown member \"" + key + "\"");
  }
  std::shared_ptr<IZelkRuvoOffersAPIService> bridge;
  // Impl logs an error where there is no bridge, so it is asked for only when the document has a
  // part for it. Without one, those parts are passed over and the purchases and progression are
  // still restored.
  bool needsBridge = doc.contains("userPropertiesData") || doc.contains("nativeData");
  if (needsBridge) bridge = RuvoInfoNativeBridge::Impl();
  // The account id goes to the user properties alone; the other parts are restored without regard
  // to it.
  if (doc.contains("userPropertiesData") && bridge)
    bridge->RestoreUserProperties(accountId, doc["userPropertiesData"].dump());
  // An absent member leaves its record untouched, whereas a present but empty one is still handed
  // to its owner.
  if (doc.contains("iapData")) Iap().SetSavableRuvoInfo(doc["iapData"]);
  if (doc.contains("gameProgressionData")) Progression().SetSavableRuvoInfo(doc["gameProgressionData"]);
  if (doc.contains("nativeData") && bridge) bridge->SetSavableRuvoInfo(doc["nativeData"]);
  return true;
}

// The native bridge is not touched here; RuvoInfoNativeBridge::SetImpl replaces that. A service
// reference obtained earlier goes on working, as the service has no fields and finds the new
// records through Instance().
void RuvoInfoService::ResetInstances() {
  RuvoInfoIAPManager::ResetInstance();
  RuvoInfoGameProgressionManager::ResetInstance();
  _lazy.Reset();
}

}  // namespace Korrin::ZelkPlugins
