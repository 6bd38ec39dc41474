#include "services/publisher/offline_publisher_sdk.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"

namespace ampere::services {
namespace {

std::string Upper(std::string code) {
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  return code;
}

}  // namespace

OfflinePublisherSdk::OfflinePublisherSdk()
    // A fixed table, close enough for reporting; the phone's SDK asks its own source.
    : usdPerUnit_{{"USD", 1.0},      {"EUR", 1.08},  {"GBP", 1.27},   {"CHF", 1.13},  {"CAD", 0.73},
                  {"AUD", 0.66},     {"NZD", 0.61},  {"JPY", 0.0067}, {"CNY", 0.14},  {"INR", 0.012},
                  {"KRW", 0.00075},  {"BRL", 0.20},  {"MXN", 0.058},  {"RUB", 0.011}, {"TRY", 0.031},
                  {"PLN", 0.25},     {"SEK", 0.095}, {"NOK", 0.094},  {"DKK", 0.145}, {"ZAR", 0.054},
                  {"IDR", 0.000064}, {"THB", 0.028}, {"SGD", 0.74},   {"HKD", 0.128}, {"SAR", 0.267},
                  {"AED", 0.272}} {}

void OfflinePublisherSdk::Exchange(const std::string& currency, float amount,
                                   ExchangeHandler completionHandler) {
  if (!completionHandler) return;
  std::optional<double> rate;
  {
    std::lock_guard lock(mutex_);
    auto it = usdPerUnit_.find(Upper(currency));
    if (it != usdPerUnit_.end()) rate = it->second;
  }
  if (!rate) {
    completionHandler(0, "unknown currency \"" + currency + "\"");
  } else if (!std::isfinite(amount)) {
    completionHandler(0, "the amount to convert is not a number");
  } else {
    completionHandler(static_cast<float>(amount * *rate), std::nullopt);
  }
}

std::shared_ptr<platform::NativeObject> OfflinePublisherSdk::GetServiceJavaObject(
    const std::string& serviceName) {
  std::lock_guard lock(mutex_);
  auto it = services_.find(serviceName);
  return it == services_.end() ? nullptr : it->second;
}

void OfflinePublisherSdk::SetPlayerInfoFeed(platform::PlayerInfoFeed* feed) {
  std::lock_guard lock(mutex_);
  feed_ = feed;
}

void OfflinePublisherSdk::SetRate(const std::string& currency, double usdPerUnit) {
  std::lock_guard lock(mutex_);
  usdPerUnit_[Upper(currency)] = usdPerUnit;
}

void OfflinePublisherSdk::RegisterServiceObject(const std::string& serviceName,
                                                std::shared_ptr<platform::NativeObject> object) {
  std::lock_guard lock(mutex_);
  services_[serviceName] = std::move(object);
}

void OfflinePublisherSdk::OnAnalyticsEvent(const std::string& eventName,
                                           const std::map<std::string, std::string>& params) {
  platform::PlayerInfoFeed* feed;
  {
    std::lock_guard lock(mutex_);
    feed = feed_;
  }
  if (!feed) return;
  if (eventName == "missionStarted") {
    auto it = params.find("missionID");
    int id = 0;
    const std::string text = it == params.end() ? "" : it->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      Log::Warning("OfflinePublisherSdk: missionStarted without a numeric \"missionID\" (\"" + text +
                   "\"); not recorded");
      return;
    }
    feed->OnMissionStarted(id);
  } else if (eventName == "missionFailed") {
    feed->OnMissionFailed();
  } else if (eventName == "missionCompleted") {
    feed->OnMissionCompleted();
  }
}

void OfflinePublisherSdk::StartSession() {
  platform::PlayerInfoFeed* feed;
  {
    std::lock_guard lock(mutex_);
    if (sessionStarted_ || !feed_) return;
    sessionStarted_ = true;
    feed = feed_;
  }
  feed->OnNewSession();
}

}  // namespace ampere::services
