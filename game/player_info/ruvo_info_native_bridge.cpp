/*
 * Gives the rest of the program one shared native info service and turns each call on it into a
 * named method call on the platform's object. Impl creates the service lazily and SetImpl can swap
 * it, both under one mutex. When the native object cannot be obtained, the wrapper still exists
 * and its methods answer defaults or do nothing.
 */
#include "game/player_info/ruvo_info_native_bridge.h"

#include "platform/engine.h"
#include "platform/publisher_sdk.h"

namespace Korrin::ZelkPlugins {

using ampere::Json;
using ampere::Log;

std::mutex RuvoInfoNativeBridge::_mutex;
std::shared_ptr<IZelkRuvoOffersAPIService> RuvoInfoNativeBridge::_impl;

// Creation happens under the mutex, so two first callers share one object. The local copy keeps
// the service alive for the caller even if SetImpl replaces it meanwhile. A null result is not
// remembered: the next call tests the platform again.
std::shared_ptr<IZelkRuvoOffersAPIService> RuvoInfoNativeBridge::Impl() {
  std::shared_ptr<IZelkRuvoOffersAPIService> impl;
  {
    std::lock_guard lock(_mutex);
    if (!_impl && ampere::platform::NativeObjectsAvailable()) _impl = std::make_shared<AndroidImpl>();
    impl = _impl;
  }
  if (!impl) Log::Error("RuvoInfoNativeBridge::Impl: failed to create native impl");
  return impl;
}

void RuvoInfoNativeBridge::SetImpl(std::shared_ptr<IZelkRuvoOffersAPIService> impl) {
  std::lock_guard lock(_mutex);
  _impl = std::move(impl);
}

// The native object is fetched only here. If that fails, this instance keeps answering defaults;
// SetImpl with null makes the next Impl build a new one.
RuvoInfoNativeBridge::AndroidImpl::AndroidImpl()
    : _native(ZelkCore::GetServiceJavaObject("getRuvoInfoService")) {
  if (!_native)
    Log::Error("RuvoInfoNativeBridge::AndroidImpl: failed to get RuvoInfoService native instance.");
}

// Callers must test the result, which is null when the constructor got no object.
ampere::platform::NativeObject* RuvoInfoNativeBridge::AndroidImpl::Native(const char* operation,
                                                                          bool logCall) {
  if (logCall) Log::Debug(std::string("RuvoInfoNativeBridge::AndroidImpl::") + operation + " called");
  if (!_native)
    Log::Error(std::string("RuvoInfoNativeBridge::AndroidImpl::") + operation +
               ": no RuvoInfoService native instance; answering the default");
  return _native.get();
}

int RuvoInfoNativeBridge::AndroidImpl::GetTotalRvsWatchedCount(long long timeInHours) {
  auto* n = Native("GetTotalRvsWatchedCount", true);
  return n ? n->CallInt("getTotalRvsWatchedCount", {timeInHours}) : 0;
}

float RuvoInfoNativeBridge::AndroidImpl::GetAvgRvsWatchedInActiveDays() {
  auto* n = Native("GetAvgRvsWatchedInActiveDays", true);
  return n ? n->CallFloat("getAvgRvsWatchedInActiveDays") : 0.f;
}

int RuvoInfoNativeBridge::AndroidImpl::GetTimeSincePreviousAppStart() {
  auto* n = Native("GetTimeSincePreviousAppStart", true);
  // The fallback is -1 and not 0, so an unknown time can be told from a time of zero.
  return n ? n->CallInt("getTimeSincePreviousAppStart") : -1;
}

int RuvoInfoNativeBridge::AndroidImpl::GetTimeSinceFirstAppStart() {
  auto* n = Native("GetTimeSinceFirstAppStart", true);
  return n ? n->CallInt("getTimeSinceFirstAppStart") : -1;
}

RuvoMap RuvoInfoNativeBridge::AndroidImpl::GetSavableRuvoInfo() {
  auto* n = Native("GetSavableRuvoInfo", true);
  if (!n) return {};
  auto text = n->CallString("getSavableRuvoInfo");
  // Parsing with exceptions off yields a discarded value for bad text, and absent text becomes
  // JSON null. Neither is an object, so both end as an empty map.
  Json doc = text ? Json::parse(*text, nullptr, false) : Json();
  // This check must precede the std::get below, which throws when the variant holds something
  // other than a map.
  if (!doc.is_object()) return {};
  return std::get<RuvoMap>(FromJsonNode(doc).value);
}

void RuvoInfoNativeBridge::AndroidImpl::SetSavableRuvoInfo(const Json& jsonObject) {
  if (auto* n = Native("SetSavableRuvoInfo", true)) n->Call("setSavableRuvoInfo", {jsonObject.dump()});
}

// Tests the object directly instead of through Native, so a missing one gives nullopt without a
// log line; RestoreUserProperties is equally quiet.
std::optional<std::string> RuvoInfoNativeBridge::AndroidImpl::GetUserProperties() {
  if (!_native) return std::nullopt;
  return _native->CallString("getUserPropertiesJSON");
}

void RuvoInfoNativeBridge::AndroidImpl::RestoreUserProperties(const std::string& accountId,
                                                              const std::string& propertiesJson) {
  if (_native) _native->Call("restoreUserProperties", {accountId, propertiesJson});
}

}  // namespace Korrin::ZelkPlugins
