#pragma once
// The publisher SDK as the game reaches it. One SDK is current at a time (set by the app or a
// test); with none current, calls answer as an SDK that has nothing would.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/native_bridge.h"

namespace ampere::platform {

// What the SDK reports to the player-info records as it sees the game's mission events and
// session starts.
class PlayerInfoFeed {
 public:
  virtual ~PlayerInfoFeed() = default;
  virtual void OnMissionStarted(int missionId) = 0;
  virtual void OnMissionFailed() = 0;
  virtual void OnMissionCompleted() = 0;
  virtual void OnNewSession() = 0;
};

class PublisherSdk {
 public:
  // Called once: the amount in US dollars and no error, or an error text.
  using ExchangeHandler = std::function<void(float convertedPrice, const std::optional<std::string>& error)>;

  virtual ~PublisherSdk() = default;
  virtual void Exchange(const std::string& currency, float amount, ExchangeHandler completionHandler) = 0;
  // A native service object of the publisher's library by its accessor name; null when absent.
  virtual std::shared_ptr<NativeObject> GetServiceJavaObject(const std::string& serviceName) = 0;
  // The records the SDK feeds; null to stop feeding. The feed must outlive its registration.
  virtual void SetPlayerInfoFeed(PlayerInfoFeed* feed) = 0;

  static PublisherSdk* current() { return slot().load(); }
  static void SetCurrent(PublisherSdk* sdk) { slot().store(sdk); }

 private:
  static std::atomic<PublisherSdk*>& slot() {
    static std::atomic<PublisherSdk*> s{nullptr};
    return s;
  }
};

}  // namespace ampere::platform

// The SDK's services under the names the service code calls them by.
namespace Korrin::ZelkPlugins {

struct ZelkForeignExchangeManager {
  static void Exchange(const std::string& currency, float amount,
                       ampere::platform::PublisherSdk::ExchangeHandler completionHandler) {
    if (auto* sdk = ampere::platform::PublisherSdk::current()) {
      sdk->Exchange(currency, amount, std::move(completionHandler));
    } else if (completionHandler) {
      completionHandler(0, std::string("no publisher SDK is running"));
    }
  }
};

struct ZelkCore {
  static std::shared_ptr<ampere::platform::NativeObject> GetServiceJavaObject(
      const std::string& serviceName) {
    auto* sdk = ampere::platform::PublisherSdk::current();
    return sdk ? sdk->GetServiceJavaObject(serviceName) : nullptr;
  }
};

}  // namespace Korrin::ZelkPlugins
