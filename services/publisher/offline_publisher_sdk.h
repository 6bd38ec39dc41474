#pragma once
// The publisher SDK for desktop and headless runs. Remote configuration, adverts and privacy
// answers come from an OfflineSdkConfig; time moves with the engine's game time (Advance, called
// once a frame for the current SDK). Analytics are kept in memory and appended as JSON lines to
// <data dir>/analytics.jsonl; breadcrumbs go to a ring written out on a crash. The currency table
// is fixed, and the player-info feed is driven by the mission events it sees.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/publisher_sdk.h"
#include "services/publisher/offline_sdk_config.h"

namespace ampere::services {

// An advert the window shows as an overlay; headless runs resolve adverts by configuration.
struct AdRequest {
  enum class Kind { Rewarded, Interstitial };
  Kind kind;
  std::string location;
};
// Shows the advert and calls `done` once (true: the reward was earned, or the interstitial was
// closed). Returns false when it cannot show one; the configuration then decides.
using AdPresenter = std::function<bool(const AdRequest&, std::function<void(bool)> done)>;

class OfflinePublisherSdk : public platform::PublisherSdk {
 public:
  OfflinePublisherSdk();
  explicit OfflinePublisherSdk(OfflineSdkConfig config);
  ~OfflinePublisherSdk() override { *alive_ = false; }

  // ---- the SDK contract ----
  void Setup() override;
  bool IsConnectedToTheInternet() override;
  bool OnBackPressed() override;
  bool IsRewardedReady() override;
  bool ShowRewarded(const std::string& location, std::function<void(bool)> onResult) override;
  bool IsInterstitialReady() override;
  bool ShowInterstitial(const std::string& location, std::function<void()> onContinue) override;
  bool ShowBanners() override;
  bool HideBanners() override;
  bool ShowPromotionStand(const std::string& location, std::function<void()> onComplete) override;
  bool IsPromotionReady() override;
  void LogEvent(int target, const std::string& eventName, const platform::AnalyticsParams& params, bool timed,
                bool internal) override;
  void LogCustomEvent(const std::string& eventName, const platform::AnalyticsParams& params) override;
  void LogAttributionEvent(const std::string& eventName,
                           const std::map<std::string, std::string>& params) override;
  bool IsRemoteReady() override;
  int GetRemoteInt(const std::string& key, int defaultValue) override;
  platform::ConsentType GetConsent() override;
  void SetConsent(platform::ConsentType consent) override;
  void ShowPrivacySettings(std::function<void()> onClosed) override;
  void ForgetUser() override;
  bool ShouldShowAgeGate() override;
  void SetAge(int age) override;
  void RateUsPopup() override;
  void RateUsButton() override;
  void AddBreadCrumb(const std::string& text) override;
  void SignIn(bool force, std::function<void(bool)> onResult) override;
  bool IsSignedIn() override;
  void SignOut(std::function<void()> onSignedOut) override;
  void ReportProgress(const std::string& achievement, double progress) override;
  void ShowAchievements() override;
  void SetPlayerScore(long score, const std::string& leaderboardId) override;
  void ShowLeaderboard(const std::string& leaderboardId) override;
  void Exchange(const std::string& currency, float amount, ExchangeHandler completionHandler) override;
  std::shared_ptr<platform::NativeObject> GetServiceJavaObject(const std::string& serviceName) override;
  void SetPlayerInfoFeed(platform::PlayerInfoFeed* feed) override;

  // ---- the offline SDK's own ----
  void Configure(OfflineSdkConfig config);
  const OfflineSdkConfig& config() const { return config_; }
  // Analytics go to <dir>/analytics.jsonl from now on (empty: memory only). A long session keeps
  // the file under kAnalyticsFileBytes: a full file becomes analytics.jsonl.1 (replacing the one
  // before) and a new one starts.
  static constexpr std::uintmax_t kAnalyticsFileBytes = 4 * 1024 * 1024;
  // The events kept in memory (for the report): the latest ones, at most this many.
  static constexpr size_t kAnalyticsInMemory = 10000;
  void SetDataDir(const std::filesystem::path& dir);
  // Moves the SDK's clock on by `seconds` of game time: raises the ready event when its delay
  // has passed since Setup and ends adverts whose time is up.
  void Advance(double seconds);
  void SetAdPresenter(AdPresenter presenter) { presenter_ = std::move(presenter); }

  // The events recorded so far (the latest kAnalyticsInMemory), in order: {"event": name, "params": {...}}.
  const std::vector<Json>& analytics() const { return analytics_; }
  bool setUp() const { return setUp_; }
  int rateUsPopups() const { return rateUsPopups_; }
  bool bannersShown() const { return bannersShown_; }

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
  struct Timer {
    double at;
    std::function<void()> run;
  };
  void Record(const std::string& eventName, const platform::AnalyticsParams& params);
  void After(double seconds, std::function<void()> run);
  void RemoteReady();  // once: the switches count from now on and the ready event is raised
  // Raises the music pause now and wraps `done` to lift it once, when the advert ends.
  std::function<void(bool)> PauseMusicUntil(std::function<void(bool)> done);

  OfflineSdkConfig config_;
  std::filesystem::path analyticsFile_;
  std::uintmax_t analyticsFileBytes_ = 0;
  std::vector<Json> analytics_;
  std::vector<Timer> timers_;
  AdPresenter presenter_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // an advert may end after the SDK
  double clock_ = 0;
  double setUpAt_ = 0;
  bool setUp_ = false;
  bool remoteReady_ = false;
  bool bannersShown_ = false;
  bool signedIn_ = false;
  int rateUsPopups_ = 0;

  std::mutex mutex_;  // the parts the player-info service may reach from other threads
  std::map<std::string, double> usdPerUnit_;
  std::map<std::string, std::shared_ptr<platform::NativeObject>> services_;
  platform::PlayerInfoFeed* feed_ = nullptr;
  bool sessionStarted_ = false;
};

}  // namespace ampere::services
