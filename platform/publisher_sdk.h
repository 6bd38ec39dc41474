#pragma once
// The publisher SDK as the game reaches it. One SDK is current at a time (set by the app or a
// test); with none current, calls answer as an SDK that has nothing would (no adverts, no
// remote values, nothing recorded), and the remote configuration counts as ready so that no
// one waits for it.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/serialize/json.h"
#include "platform/native_bridge.h"

namespace ampere::platform {

// Handlers added and removed by id. Raise calls a copy of the list, so a handler may add or
// remove handlers (its own too).
template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler handler) {
    int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  void Raise(Args... args) const {
    auto copy = handlers_;
    for (auto& [id, handler] : copy)
      if (handler) handler(args...);
  }
  size_t count() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

// The player's answer about personalised adverts, in the SDK's order (0 to 4).
enum class ConsentType { UA = 0, NPA = 1, PA = 2, NE = 3, UNKNOWN = 4 };
// The consent form the SDK's remote mode asks for.
enum class ConsentFormType { NONE = 0, ANY = 1, NO_PURCHASE = 2 };
const char* ConsentTypeName(ConsentType type);

// An analytics event's parameters: a JSON object whose members keep the order they were added.
using AnalyticsParams = Json;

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

  // ---- core ----
  // Starts the SDK. Called more than once per run; later calls do nothing.
  virtual void Setup() = 0;
  virtual bool IsConnectedToTheInternet() = 0;
  virtual bool OnBackPressed() = 0;

  // ---- adverts ----
  virtual bool IsRewardedReady() = 0;
  // Whether the video was shown; `onResult` is called once when it ends, true only when the
  // reward was earned.
  virtual bool ShowRewarded(const std::string& location, std::function<void(bool)> onResult) = 0;
  virtual bool IsInterstitialReady() = 0;
  // Whether an advert was shown; `onContinue` is called once when play may go on, also when
  // no advert was shown.
  virtual bool ShowInterstitial(const std::string& location, std::function<void()> onContinue) = 0;
  virtual bool ShowBanners() = 0;
  virtual bool HideBanners() = 0;
  virtual bool ShowPromotionStand(const std::string& location, std::function<void()> onComplete) = 0;
  virtual bool IsPromotionReady() = 0;

  // ---- analytics ----
  virtual void LogEvent(int target, const std::string& eventName, const AnalyticsParams& params, bool timed,
                        bool internal) = 0;
  virtual void LogCustomEvent(const std::string& eventName, const AnalyticsParams& params) = 0;
  virtual void LogAttributionEvent(const std::string& eventName,
                                   const std::map<std::string, std::string>& params) = 0;

  // ---- remote configuration ----
  // True once the configuration is ready or the wait for it has ended; OnRemoteReady has
  // been raised then, and handlers added later are not called.
  virtual bool IsRemoteReady() = 0;
  virtual int GetRemoteInt(const std::string& key, int defaultValue) = 0;

  // ---- privacy and prompts ----
  virtual ConsentType GetConsent() = 0;
  virtual void SetConsent(ConsentType consent) = 0;
  virtual void ShowPrivacySettings(std::function<void()> onClosed) = 0;
  virtual void ForgetUser() = 0;
  virtual bool ShouldShowAgeGate() = 0;
  virtual void SetAge(int age) = 0;
  virtual void RateUsPopup() = 0;
  virtual void RateUsButton() = 0;

  // ---- crash breadcrumbs ----
  virtual void AddBreadCrumb(const std::string& text) = 0;

  // ---- sign-in and scores ----
  virtual void SignIn(bool force, std::function<void(bool)> onResult) = 0;
  virtual bool IsSignedIn() = 0;
  virtual void SignOut(std::function<void()> onSignedOut) = 0;
  virtual void ReportProgress(const std::string& achievement, double progress) = 0;
  virtual void ShowAchievements() = 0;
  virtual void SetPlayerScore(long score, const std::string& leaderboardId) = 0;
  virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;

  // ---- for the player-info service ----
  virtual void Exchange(const std::string& currency, float amount, ExchangeHandler completionHandler) = 0;
  // A native service object of the publisher's library by its accessor name; null when absent.
  virtual std::shared_ptr<NativeObject> GetServiceJavaObject(const std::string& serviceName) = 0;
  // The records the SDK feeds; null to stop feeding. The feed must outlive its registration.
  virtual void SetPlayerInfoFeed(PlayerInfoFeed* feed) = 0;

  // ---- events the SDK raises (on the main thread) ----
  SdkEvent<> OnRemoteReady;
  SdkEvent<bool> PauseGameMusicEvent;
  SdkEvent<> OnNewSessionEvent;
  SdkEvent<> OnBannersReadyEvent;
  SdkEvent<int> OnBannersStatusChangeEvent;
  SdkEvent<> OnBannersModalViewShownEvent;
  SdkEvent<> OnBannersModalViewClosedEvent;
  SdkEvent<bool> PromotionReadyEvent;
  SdkEvent<bool> RewardedReadyEvent;
  SdkEvent<bool> InterstitialReadyEvent;
  SdkEvent<ConsentFormType> OnRemoteConsentModeReadyEvent;

  static PublisherSdk* current() { return slot().load(); }
  static void SetCurrent(PublisherSdk* sdk) { slot().store(sdk); }

 private:
  static std::atomic<PublisherSdk*>& slot() {
    static std::atomic<PublisherSdk*> s{nullptr};
    return s;
  }
};

inline const char* ConsentTypeName(ConsentType type) {
  switch (type) {
    case ConsentType::UA: return "UA";
    case ConsentType::NPA: return "NPA";
    case ConsentType::PA: return "PA";
    case ConsentType::NE: return "NE";
    case ConsentType::UNKNOWN: return "UNKNOWN";
  }
  return "UNKNOWN";
}

namespace detail {
// The event of the current SDK, or an event nobody raises when there is none.
template <class... Args>
SdkEvent<Args...>& EventOf(SdkEvent<Args...> PublisherSdk::*member) {
  if (auto* sdk = PublisherSdk::current()) return sdk->*member;
  static SdkEvent<Args...> none;
  return none;
}
}  // namespace detail

}  // namespace ampere::platform

// The SDK's services under the names the game calls them by.
namespace Korrin::ZelkPlugins {

using ampere::platform::ConsentFormType;
using ampere::platform::ConsentType;
using ampere::platform::PublisherSdk;

struct ZelkForeignExchangeManager {
  static void Exchange(const std::string& currency, float amount,
                       PublisherSdk::ExchangeHandler completionHandler) {
    if (auto* sdk = PublisherSdk::current()) {
      sdk->Exchange(currency, amount, std::move(completionHandler));
    } else if (completionHandler) {
      completionHandler(0, std::string("no publisher SDK is running"));
    }
  }
};

struct ZelkCore {
  static void Setup() {
    if (auto* sdk = PublisherSdk::current()) sdk->Setup();
  }
  static bool IsConnectedToTheInternet() {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->IsConnectedToTheInternet();
  }
  static bool OnBackPressed() {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->OnBackPressed();
  }
  static std::shared_ptr<ampere::platform::NativeObject> GetServiceJavaObject(
      const std::string& serviceName) {
    auto* sdk = PublisherSdk::current();
    return sdk ? sdk->GetServiceJavaObject(serviceName) : nullptr;
  }
  static auto& PauseGameMusicEvent() {
    return ampere::platform::detail::EventOf(&PublisherSdk::PauseGameMusicEvent);
  }
  static auto& OnNewZelkSessionEvent() {
    return ampere::platform::detail::EventOf(&PublisherSdk::OnNewSessionEvent);
  }
};

struct ZelkRewardedAds {
  static bool IsReady() {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->IsRewardedReady();
  }
  static bool Show(const std::string& location, std::function<void(bool)> onResultAction) {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->ShowRewarded(location, std::move(onResultAction));
  }
  static auto& ReadyEvent() { return ampere::platform::detail::EventOf(&PublisherSdk::RewardedReadyEvent); }
};

struct ZelkInterstitials {
  // Without an SDK nothing is shown, and play goes on at once.
  static bool Show(const std::string& location, std::function<void()> onContinueAction) {
    if (auto* sdk = PublisherSdk::current())
      return sdk->ShowInterstitial(location, std::move(onContinueAction));
    if (onContinueAction) onContinueAction();
    return false;
  }
  static auto& ReadyEvent() {
    return ampere::platform::detail::EventOf(&PublisherSdk::InterstitialReadyEvent);
  }
};

struct ZelkAnalytics {
  static void LogEvent(int target, const std::string& eventName,
                       const ampere::platform::AnalyticsParams& params, bool timed, bool internal) {
    if (auto* sdk = PublisherSdk::current()) sdk->LogEvent(target, eventName, params, timed, internal);
  }
};

struct ZelkAnalyticsService {
  static void LogCustomEvent(const std::string& eventName,
                             const ampere::platform::AnalyticsParams& eventParams) {
    if (auto* sdk = PublisherSdk::current()) sdk->LogCustomEvent(eventName, eventParams);
  }
};

struct ZelkAppsFlyer {
  static void LogEvent(const std::string& eventName, const std::map<std::string, std::string>& eventParams) {
    if (auto* sdk = PublisherSdk::current()) sdk->LogAttributionEvent(eventName, eventParams);
  }
};

class Tuvo_RemoteConfigHelper {
 public:
  static Tuvo_RemoteConfigHelper& Instance() {
    static Tuvo_RemoteConfigHelper instance;
    return instance;
  }
  int GetInt(const std::string& key, int defaultVal) const {
    auto* sdk = PublisherSdk::current();
    return sdk ? sdk->GetRemoteInt(key, defaultVal) : defaultVal;
  }
  static auto& OnRemoteReady() { return ampere::platform::detail::EventOf(&PublisherSdk::OnRemoteReady); }
  // Whether OnRemoteReady has been raised (or there is no SDK to wait for).
  static bool IsRemoteReady() {
    auto* sdk = PublisherSdk::current();
    return !sdk || sdk->IsRemoteReady();
  }
};

struct ZelkPrivacySettings {
  static ConsentType CustomConsentGetConsent() {
    auto* sdk = PublisherSdk::current();
    return sdk ? sdk->GetConsent() : ConsentType::UNKNOWN;
  }
  static void CustomConsentSetConsent(ConsentType consent) {
    if (auto* sdk = PublisherSdk::current()) sdk->SetConsent(consent);
  }
  static void ShowPrivacySettings(std::function<void()> action) {
    if (auto* sdk = PublisherSdk::current()) sdk->ShowPrivacySettings(std::move(action));
  }
  static void ForgetUser() {
    if (auto* sdk = PublisherSdk::current()) sdk->ForgetUser();
  }
  static bool ShouldShowAgeGate() {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->ShouldShowAgeGate();
  }
  static void SetAge(int age) {
    if (auto* sdk = PublisherSdk::current()) sdk->SetAge(age);
  }
  static auto& OnRemoteConsentModeReadyEvent() {
    return ampere::platform::detail::EventOf(&PublisherSdk::OnRemoteConsentModeReadyEvent);
  }
};

struct ZelkRateUs {
  static void Popup() {
    if (auto* sdk = PublisherSdk::current()) sdk->RateUsPopup();
  }
  static void Button() {
    if (auto* sdk = PublisherSdk::current()) sdk->RateUsButton();
  }
};

struct ZelkBanners {
  static bool Show() {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->ShowBanners();
  }
  static bool Hide() {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->HideBanners();
  }
  static auto& OnBannersReadyEvent() {
    return ampere::platform::detail::EventOf(&PublisherSdk::OnBannersReadyEvent);
  }
  static auto& OnStatusChangeEvent() {
    return ampere::platform::detail::EventOf(&PublisherSdk::OnBannersStatusChangeEvent);
  }
  static auto& OnBannersModalViewShownEvent() {
    return ampere::platform::detail::EventOf(&PublisherSdk::OnBannersModalViewShownEvent);
  }
  static auto& OnBannersModalViewClosedEvent() {
    return ampere::platform::detail::EventOf(&PublisherSdk::OnBannersModalViewClosedEvent);
  }
};

struct ZelkPromotion {
  static bool ShowStand(const std::string& location, std::function<void()> onComplete) {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->ShowPromotionStand(location, std::move(onComplete));
  }
  static bool IsReady() {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->IsPromotionReady();
  }
  static auto& ReadyEvent() { return ampere::platform::detail::EventOf(&PublisherSdk::PromotionReadyEvent); }
};

struct ZelkCrashTool {
  static void AddBreadCrumb(const std::string& text) {
    if (auto* sdk = PublisherSdk::current()) sdk->AddBreadCrumb(text);
  }
};

struct ZelkSocial {
  static void SignIn(bool force, std::function<void(bool)> onResult) {
    if (auto* sdk = PublisherSdk::current()) sdk->SignIn(force, std::move(onResult));
  }
  static bool IsSignedIn() {
    auto* sdk = PublisherSdk::current();
    return sdk && sdk->IsSignedIn();
  }
  static void SignOut(std::function<void()> onSignedOut) {
    if (auto* sdk = PublisherSdk::current()) sdk->SignOut(std::move(onSignedOut));
  }
  static void ReportProgress(const std::string& achievement, double progress) {
    if (auto* sdk = PublisherSdk::current()) sdk->ReportProgress(achievement, progress);
  }
  static void ShowAchievements() {
    if (auto* sdk = PublisherSdk::current()) sdk->ShowAchievements();
  }
  static void SetPlayerScore(long score, const std::string& leaderboardId) {
    if (auto* sdk = PublisherSdk::current()) sdk->SetPlayerScore(score, leaderboardId);
  }
  static void ShowLeaderboard(const std::string& leaderboardId) {
    if (auto* sdk = PublisherSdk::current()) sdk->ShowLeaderboard(leaderboardId);
  }
};

}  // namespace Korrin::ZelkPlugins
