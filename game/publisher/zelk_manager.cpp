/*
 * Lets the game reach the publisher SDK through one object, with most methods passing straight
 * through to a static SDK class. Awake keeps the first instance, Start subscribes, runs setup and
 * asks for the banner, and OnDestroy undoes the subscriptions. News travels the other way through
 * handlers attached in SubscribeToZelkEvents, some of which pass it on to the optional
 * std::function members. Each attachment leaves its own undo step in detach_, and that list also
 * tells whether the object is subscribed at all. Engine log lines and low-memory notices end up in
 * AddBreadCrumb.
 */
#include "game/publisher/zelk_manager.h"

#include "game/publisher/json_utils.h"
#include "platform/engine.h"

namespace ampere::game {

using namespace Korrin::ZelkPlugins;

Ref<ZelkManager> ZelkManager::Instance;

namespace {
// Debug and Info share "Log"; the return after the switch serves a value outside the four named
// levels.
const char* LogTypeName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
    case LogLevel::Info: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "Log";
}
}  // namespace

// The first instance wins and is kept across scene loads; a later copy destroys itself and leaves
// Instance alone. The duplicate_ flag makes Start return early should it still run on that copy,
// so the copy never subscribes or repeats the setup.
void ZelkManager::Awake() {
  if (Instance && Instance.get() != this) {
    duplicate_ = true;
    ampere::Destroy(this);
    return;
  }
  Instance = this;
  DontDestroyOnLoad(&object());
}

void ZelkManager::Start() {
  if (duplicate_) return;
  // Subscribing comes before Setup so that an event raised during setup already finds its handler.
  SubscribeToZelkEvents();
  Setup();
  ShowBanners();
}

// A duplicate has an empty detach_, so its destruction removes no handlers and does not lift an
// advert hold that the surviving instance still needs.
void ZelkManager::OnDestroy() { UnsubscribeZelkEvents(); }

void ZelkManager::OnApplicationFocus(bool focus) { DebugLog(Str("OnApplicationFocus: ", focus)); }
void ZelkManager::OnApplicationPause(bool pause) { DebugLog(Str("OnApplicationPause: ", pause)); }

void ZelkManager::Visit(Fields& f) {
  f("PrivacyPolicyLink", PrivacyPolicyLink)("TermsOfUseLink", TermsOfUseLink);
}

void ZelkManager::Describe(TypeBuilder<ZelkManager>& t) {
  // The operations a control may call by name.
  t.Op("Setup", &ZelkManager::Setup)
      .Op("ShowRateUsPopup", &ZelkManager::ShowRateUsPopup)
      .Op("ClickRateUsButton", &ZelkManager::ClickRateUsButton)
      .Op("ShowPrivacyPolicy", &ZelkManager::ShowPrivacyPolicy)
      .Op("ShowTermsOfUse", &ZelkManager::ShowTermsOfUse)
      .Op("SetPrivacyConsent", &ZelkManager::SetPrivacyConsent)
      .Op("ForgetUser", &ZelkManager::ForgetUser)
      .Op("SetAge", &ZelkManager::SetAge)
      .Op("LoginToGPGS", &ZelkManager::LoginToGPGS)
      .Op("LogoutFromGPGS", &ZelkManager::LogoutFromGPGS)
      .Op("ShowAchievements", &ZelkManager::ShowAchievements)
      .Op("ShowLeaderboard", &ZelkManager::ShowLeaderboard)
      .Op("AddBreadCrumb", &ZelkManager::AddBreadCrumb);
}

void ZelkManager::Setup() { ZelkCore::Setup(); }
bool ZelkManager::IsConnectedToTheInternet() { return ZelkCore::IsConnectedToTheInternet(); }
bool ZelkManager::OnBackPressed() { return ZelkCore::OnBackPressed(); }
bool ZelkManager::ShowBanners() { return ZelkBanners::Show(); }
bool ZelkManager::HideBanners() { return ZelkBanners::Hide(); }
bool ZelkManager::ShowMoreApps(std::function<void()> onComplete) {
  return ZelkPromotion::ShowStand("stand", std::move(onComplete));
}
bool ZelkManager::IsMoreAppsReady() { return ZelkPromotion::IsReady(); }

void ZelkManager::LogAppsFlyerEvent(const std::string& eventName,
                                    const std::map<std::string, std::string>& eventParams) {
  // The pointer overload of ToJsonString can render "NULL" for an absent map, but the address of a
  // reference is not null, so an event without parameters is passed as an empty map.
  DebugLog("LogAppsFlyerEvent: " + eventName + " " + JsonUtils::ToJsonString(&eventParams));
  ZelkAppsFlyer::LogEvent(eventName, eventParams);
}

void ZelkManager::ShowRateUsPopup() { ZelkRateUs::Popup(); }
void ZelkManager::ClickRateUsButton() { ZelkRateUs::Button(); }

void ZelkManager::ShowPrivacySettings(std::function<void()> PrivacySettingsClosedAction) {
  ZelkPrivacySettings::ShowPrivacySettings(std::move(PrivacySettingsClosedAction));
}

// True once the stored consent is either NPA or PA; any other consent value gives false. A refusal
// therefore still counts here, while ArePersonalizedAdsAccepted is true for PA alone.
bool ZelkManager::ShouldShowPrivacySettings() {
  ConsentType consent = ZelkPrivacySettings::CustomConsentGetConsent();
  return consent == ConsentType::NPA || consent == ConsentType::PA;
}

void ZelkManager::ShowPrivacyPolicy() { Application::OpenURL(PrivacyPolicyLink); }
void ZelkManager::ShowTermsOfUse() { Application::OpenURL(TermsOfUseLink); }

void ZelkManager::SetPrivacyConsent(bool gaveConsent) {
  DebugLog(Str("SetPrivacyConsent: ", gaveConsent));
  ZelkPrivacySettings::CustomConsentSetConsent(gaveConsent ? ConsentType::PA : ConsentType::NPA);
}

bool ZelkManager::ArePersonalizedAdsAccepted() {
  return ZelkPrivacySettings::CustomConsentGetConsent() == ConsentType::PA;
}
void ZelkManager::ForgetUser() { ZelkPrivacySettings::ForgetUser(); }
bool ZelkManager::ShouldShowAgeGate() { return ZelkPrivacySettings::ShouldShowAgeGate(); }
void ZelkManager::SetAge(int age) { ZelkPrivacySettings::SetAge(age); }
bool ZelkManager::IsRewardAdReady() { return ZelkRewardedAds::IsReady(); }

bool ZelkManager::ShowRewardingAd(const std::string& location, std::function<void(bool)> onComplete) {
  DebugLog("ShowRewardingAd: " + location);
  // The wrapper gives the SDK a function it can call even when the caller passed an empty
  // onComplete, since calling an empty std::function throws. The returned bool comes from Show
  // itself, apart from the later shouldReward.
  return ZelkRewardedAds::Show(location, [onComplete = std::move(onComplete)](bool shouldReward) {
    if (onComplete) onComplete(shouldReward);
  });
}

bool ZelkManager::ShowInterstitialAd(const std::string& location, std::function<void()> onContinueAction) {
  DebugLog("ShowInterstitialAd: " + location);
  // Wrapped for the same reason as in ShowRewardingAd: onContinueAction may be empty.
  return ZelkInterstitials::Show(location, [onContinueAction = std::move(onContinueAction)] {
    if (onContinueAction) onContinueAction();
  });
}

void ZelkManager::AddBreadCrumb(const std::string& log) {
  ZelkCrashTool::AddBreadCrumb("Zelk_Breadcrumb:: " + log);
}

void ZelkManager::LoginToGPGS() {
  // OnGPGSLogin is looked up when the answer arrives, so a callback set after this call is still
  // used. It hears of success only; a failed sign-in is dropped without notice.
  ZelkSocial::SignIn(true, [self = Ref<ZelkManager>(this)](bool success) {
    if (success && self && self->OnGPGSLogin) self->OnGPGSLogin(true);
  });
}
bool ZelkManager::IsLoggedinToGPGS() { return ZelkSocial::IsSignedIn(); }
void ZelkManager::LogoutFromGPGS() { ZelkSocial::SignOut(OnGPGSLogout); }
void ZelkManager::ReportProgress(const std::string& achievement, double progress) {
  ZelkSocial::ReportProgress(achievement, progress);
}
void ZelkManager::ShowAchievements() { ZelkSocial::ShowAchievements(); }
void ZelkManager::SetPlayerScore(const std::string& leaderboardId, long score) {
  // The SDK takes the score first and the leaderboard second, the reverse of this method's
  // parameters.
  ZelkSocial::SetPlayerScore(score, leaderboardId);
}
void ZelkManager::ShowLeaderboard(const std::string& leaderboardId) {
  ZelkSocial::ShowLeaderboard(leaderboardId);
}

void ZelkManager::SubscribeToZelkEvents() {
  // A filled detach_ means the handlers are already on, so a second call adds none. After a full
  // subscription the list holds 12 entries: ten SDK events and two engine listeners. Once
  // UnsubscribeZelkEvents has emptied it, subscribing works again.
  if (!detach_.empty()) return;
  Ref<ZelkManager> self(this);
  platform::PublisherSdk* sdk = platform::PublisherSdk::current();
  // Each handler is removed from the SDK it was added to, and only while that SDK is current.
  auto attach = [&](auto& event, auto handler) {
    int id = event.Add(std::move(handler));
    // The undo step keeps the event by reference and the id that Add returned, so it removes just
    // this handler. If there was no current SDK at subscription, sdk is null and the removal runs
    // whichever SDK is current later.
    detach_.push_back([sdk, &event, id] {
      if (!sdk || platform::PublisherSdk::current() == sdk) event.Remove(id);
    });
  };
  attach(ZelkCore::PauseGameMusicEvent(), [self](bool pause) {
    if (self) self->ZelkCore_PauseGameMusicEvent(pause);
  });
  attach(ZelkCore::OnNewZelkSessionEvent(), [self] {
    if (self) self->ZelkCore_OnNewZelkSessionEvent();
  });
  attach(ZelkBanners::OnBannersReadyEvent(), [self] {
    if (self) self->ZelkBanners_OnBannersReadyEvent();
  });
  attach(ZelkBanners::OnStatusChangeEvent(), [self](int height) {
    if (self) self->ZelkBanners_OnStatusChangeEvent(height);
  });
  attach(ZelkBanners::OnBannersModalViewShownEvent(), [self] {
    if (self) self->ZelkBanners_OnBannersModalViewShownEvent();
  });
  attach(ZelkBanners::OnBannersModalViewClosedEvent(), [self] {
    if (self) self->ZelkBanners_OnBannersModalViewClosedEvent();
  });
  attach(ZelkPromotion::ReadyEvent(), [self](bool ready) {
    if (self) self->ZelkPromotion_ReadyEvent(ready);
  });
  attach(ZelkRewardedAds::ReadyEvent(), [self](bool ready) {
    if (self) self->ZelkRewardedAds_ReadyEvent(ready);
  });
  attach(ZelkInterstitials::ReadyEvent(), [self](bool ready) {
    if (self) self->ZelkInterstitials_ReadyEvent(ready);
  });
  attach(ZelkPrivacySettings::OnRemoteConsentModeReadyEvent(), [self](platform::ConsentFormType type) {
    if (self) self->ZelkPrivacySettings_OnRemoteConsentModeReadyEvent(type);
  });
  int lowMemory = Application::AddLowMemoryListener([self] {
    if (self) self->OnApplicationLowMemory();
  });
  // Log lines may come from any thread; the handler touches only the SDK's breadcrumbs.
  int logLines = Application::AddLogListener(
      [this](LogLevel level, const std::string& text) { HandleException(text, "", LogTypeName(level)); });
  // These two listeners belong to the engine, so they are removed without the check for the
  // current SDK.
  detach_.push_back([lowMemory] { Application::RemoveListener(lowMemory); });
  detach_.push_back([logLines] { Application::RemoveListener(logLines); });
}

// The hold is lifted only if something was attached, which is why the emptiness test must come
// before clear(). A second call finds the list empty and changes nothing.
void ZelkManager::UnsubscribeZelkEvents() {
  for (auto& d : detach_) d();
  if (!detach_.empty()) AudioDevice::SetHeld(AudioHold::Advert, false);  // no one is left to lift it
  detach_.clear();
}

// The text is discarded, though callers still build it. Writing it to the engine log instead would
// bring each line back through the log listener as a breadcrumb.
void ZelkManager::DebugLog(const std::string&) {}

// The SDK asks for quiet while its advert plays: the game's sound holds still until it ends.
void ZelkManager::ZelkCore_PauseGameMusicEvent(bool shouldPauseGameMusic) {
  DebugLog(Str("ZelkCore_PauseGameMusicEvent: ", shouldPauseGameMusic));
  AudioDevice::SetHeld(AudioHold::Advert, shouldPauseGameMusic);
}
void ZelkManager::ZelkCore_OnNewZelkSessionEvent() {}
void ZelkManager::ZelkBanners_OnBannersReadyEvent() {}
void ZelkManager::ZelkBanners_OnStatusChangeEvent(int) {}
void ZelkManager::ZelkBanners_OnBannersModalViewShownEvent() {}
void ZelkManager::ZelkBanners_OnBannersModalViewClosedEvent() {}
// Only a change to ready is passed on; a false is dropped, so listeners must ask IsMoreAppsReady
// for the present state.
void ZelkManager::ZelkPromotion_ReadyEvent(bool isMoreAppsReady) {
  if (isMoreAppsReady && OnMoreAppsReadyEvent) OnMoreAppsReadyEvent();
}
void ZelkManager::ZelkRewardedAds_ReadyEvent(bool isRVReady) {
  DebugLog(Str("ZelkRewardedAds_ReadyEvent: ", isRVReady));
}
void ZelkManager::ZelkInterstitials_ReadyEvent(bool isInterReady) {
  DebugLog(Str("ZelkInterstitials_ReadyEvent: ", isInterReady));
}
void ZelkManager::ZelkPrivacySettings_OnRemoteConsentModeReadyEvent(
    platform::ConsentFormType consentFormType) {
  // The listener gets true for every form type except NONE.
  if (OnGDPRConsentFormReadyEvent)
    OnGDPRConsentFormReadyEvent(consentFormType != platform::ConsentFormType::NONE);
}
void ZelkManager::ZelkNativeCampaign_OnWillActualShow() {
  if (OnNativeCampaignActualShow) OnNativeCampaignActualShow();
}
void ZelkManager::ZelkNativeCampaign_OnWillActualHide() {
  if (OnNativeCampaignActualHide) OnNativeCampaignActualHide();
}
void ZelkManager::OnApplicationLowMemory() { AddBreadCrumb("OnApplicationLowMemory..."); }

// The log listener passes an empty stackTrace and the level's name as type. A warning "Disk full"
// becomes "Zelk_Breadcrumb:: HandleException:: Exception = Disk full, stackTrace = , type =
// Warning".
void ZelkManager::HandleException(const std::string& exception, const std::string& stackTrace,
                                  const std::string& type) {
  AddBreadCrumb("HandleException:: Exception = " + exception + ", stackTrace = " + stackTrace +
                ", type = " + type);
}

AMPERE_COMPONENT(ZelkManager);

}  // namespace ampere::game
