#pragma once
// The game's one entry to the publisher SDK: a persistent singleton that starts the SDK, asks
// for the banner, listens to the SDK's events, turns every engine log line and low-memory notice
// into a crash breadcrumb, and forwards adverts, privacy, prompts, legal pages and scores.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/publisher_sdk.h"

namespace ampere::game {

class ZelkManager : public Behaviour {
 public:
  static Ref<ZelkManager> Instance;

  std::function<void(bool)> OnGDPRConsentFormReadyEvent;
  std::function<void()> OnMoreAppsReadyEvent;
  std::function<void()> OnNativeCampaignActualShow;
  std::function<void()> OnNativeCampaignActualHide;
  std::function<void(bool)> OnGPGSLogin;
  std::function<void()> OnGPGSLogout;
  // The publisher's legal pages; the host is a setting of the scene.
  std::string PrivacyPolicyLink = "https://www.korrin.example/apps-privacy-policy/";
  std::string TermsOfUseLink = "https://www.korrin.example/terms-of-use/";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool pause) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<ZelkManager>& t);

  void Setup();
  bool IsConnectedToTheInternet();
  bool OnBackPressed();
  bool ShowBanners();
  bool HideBanners();
  bool ShowMoreApps(std::function<void()> onComplete);
  bool IsMoreAppsReady();
  void LogAppsFlyerEvent(const std::string& eventName, const std::map<std::string, std::string>& eventParams);
  void ShowRateUsPopup();
  void ClickRateUsButton();
  void ShowPrivacySettings(std::function<void()> PrivacySettingsClosedAction);
  bool ShouldShowPrivacySettings();
  void ShowPrivacyPolicy();
  void ShowTermsOfUse();
  void SetPrivacyConsent(bool gaveConsent);
  bool ArePersonalizedAdsAccepted();
  void ForgetUser();
  bool ShouldShowAgeGate();
  void SetAge(int age);
  bool IsRewardAdReady();
  bool ShowRewardingAd(const std::string& location, std::function<void(bool)> onComplete);
  bool ShowInterstitialAd(const std::string& location, std::function<void()> onContinueAction);
  void AddBreadCrumb(const std::string& log);
  void LoginToGPGS();
  bool IsLoggedinToGPGS();
  void LogoutFromGPGS();
  void ReportProgress(const std::string& achievement, double progress);
  void ShowAchievements();
  void SetPlayerScore(const std::string& leaderboardId, long score);
  void ShowLeaderboard(const std::string& leaderboardId);
  void SubscribeToZelkEvents();
  void UnsubscribeZelkEvents();
  void DebugLog(const std::string& log);

  // SDK and engine handlers.
  void ZelkCore_PauseGameMusicEvent(bool shouldPauseGameMusic);
  void ZelkCore_OnNewZelkSessionEvent();
  void ZelkBanners_OnBannersReadyEvent();
  void ZelkBanners_OnStatusChangeEvent(int height);
  void ZelkBanners_OnBannersModalViewShownEvent();
  void ZelkBanners_OnBannersModalViewClosedEvent();
  void ZelkPromotion_ReadyEvent(bool isMoreAppsReady);
  void ZelkRewardedAds_ReadyEvent(bool isRVReady);
  void ZelkInterstitials_ReadyEvent(bool isInterReady);
  void ZelkPrivacySettings_OnRemoteConsentModeReadyEvent(platform::ConsentFormType consentFormType);
  void ZelkNativeCampaign_OnWillActualShow();
  void ZelkNativeCampaign_OnWillActualHide();
  void OnApplicationLowMemory();
  void HandleException(const std::string& exception, const std::string& stackTrace, const std::string& type);

  // Handlers this facade has attached (to the SDK and to the engine's notices).
  size_t attachedHandlers() const { return detach_.size(); }

 private:
  bool duplicate_ = false;
  std::vector<std::function<void()>> detach_;
};

}  // namespace ampere::game
