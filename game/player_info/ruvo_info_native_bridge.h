#pragma once
// The native info service in use. On the phone it is the publisher library's service object;
// elsewhere there is none, and every use logs so.
#include <memory>
#include <mutex>

#include "game/player_info/izelk_ruvo_offers_api_service.h"
#include "platform/native_bridge.h"

namespace Korrin::ZelkPlugins {

class RuvoInfoNativeBridge {
 public:
  // The bridge, created on first use on the phone; null (after an error line) elsewhere.
  static std::shared_ptr<IZelkRuvoOffersAPIService> Impl();
  // Puts another bridge in place (a host with its own native side, or a test); null restores
  // the platform's default.
  static void SetImpl(std::shared_ptr<IZelkRuvoOffersAPIService> impl);

  // Calls the methods of the native service object the publisher SDK core hands out.
  class AndroidImpl : public IZelkRuvoOffersAPIService {
   public:
    AndroidImpl();
    int GetTotalRvsWatchedCount(long long timeInHours) override;
    float GetAvgRvsWatchedInActiveDays() override;
    int GetTimeSincePreviousAppStart() override;
    int GetTimeSinceFirstAppStart() override;
    RuvoMap GetSavableRuvoInfo() override;
    void SetSavableRuvoInfo(const ampere::Json& jsonObject) override;
    std::optional<std::string> GetUserProperties() override;
    void RestoreUserProperties(const std::string& accountId, const std::string& propertiesJson) override;

   private:
    // The native object, or null after logging that `operation` cannot reach it.
    ampere::platform::NativeObject* Native(const char* operation, bool logCall);
    std::shared_ptr<ampere::platform::NativeObject> _native;
  };

 private:
  static std::mutex _mutex;
  static std::shared_ptr<IZelkRuvoOffersAPIService> _impl;
};

}  // namespace Korrin::ZelkPlugins
