/*
 * Shows interstitials and rewarded videos and logs the analytics events around them. A reward
 * click is logged first, then either opens the no-video popup or starts the video, whose result
 * comes back through a callback that logs the watched event and informs the caller. Calls go
 * through ZelkManager when it exists and straight to the SDK otherwise, so adverts do not depend
 * on it.
 */
#include "game/publisher/admanager.h"

#include "game/flow/ui_manager.h"
#include "game/publisher/rv_impression.h"
#include "game/publisher/zelk_manager.h"
#include "platform/engine.h"
#include "platform/publisher_sdk.h"

namespace ampere::game {

using namespace Korrin::ZelkPlugins;

Ref<admanager> admanager::Instance;

namespace {
// The facade's answers, straight from the SDK when the facade is not in the run.
bool RewardAdReady() {
  return ZelkManager::Instance ? ZelkManager::Instance->IsRewardAdReady() : ZelkRewardedAds::IsReady();
}
// Read at the moment of each event; without a UIManager the mission is reported as 0.
int LastMissionId() { return UIManager::instance ? UIManager::instance->LevelNumber : 0; }
}  // namespace

void admanager::Awake() {
  // A second copy removes its whole object and returns early, so Instance stays with the first,
  // which survives scene changes.
  if (Instance && Instance.get() != this) {
    ampere::Destroy(&object());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(&object());
}

void admanager::Describe(TypeBuilder<admanager>& t) {
  t.Op("RvClickedEvent", &admanager::RvClickedEvent)
      .Op("RvWatchedEvent", &admanager::RvWatchedEvent)
      .Op("RvImpressionEvent", &admanager::RvImpressionEvent)
      .Op("done", &admanager::done);
}

void admanager::ShowInterstitialAds(const std::string& location, bool isFail) {
  // UIManager is looked up when the advert ends, not captured now, since the scene may have
  // changed in between. After a win, isFail is false and continuing does nothing.
  auto onContinue = [isFail] {
    if (isFail && UIManager::instance) UIManager::instance->RetryLevel();
  };
  if (ZelkManager::Instance)
    ZelkManager::Instance->ShowInterstitialAd(location, onContinue);
  else
    ZelkInterstitials::Show(location, onContinue);
}

bool admanager::OnRewardButtonClicked(const std::string& location, std::function<void(bool)> onComplete) {
  // Logged before the readiness check, so a click that finds no video is still counted, with
  // adReady 0.
  RvClickedEvent(location);
  if (!ZelkRewardedAds::IsReady()) {
    if (RvImpression::Instance) RvImpression::Instance->NoAdsMenu();
    return false;
  }
  // The callback may outlive this object, so it holds a Ref and tests it. If the object is gone,
  // the watched event is skipped but the caller still gets its result.
  Ref<admanager> self(this);
  auto onResult = [self, location, onComplete = std::move(onComplete)](bool success) {
    Log::Info(std::string("Rewarded Ad: ") + (success ? "True" : "False"));
    if (success && self) self->RvWatchedEvent(location);
    if (onComplete) onComplete(success);
  };
  if (ZelkManager::Instance) return ZelkManager::Instance->ShowRewardingAd(location, onResult);
  return ZelkRewardedAds::Show(location, onResult);
}

void admanager::RvClickedEvent(const std::string& _location) {
  Json params = Json::object();
  params["location"] = _location;
  params["adReady"] = RewardAdReady() ? 1 : 0;
  params["lastMissionID"] = LastMissionId();
  ZelkAnalyticsService::LogCustomEvent("rvClicked", params);
}

void admanager::RvWatchedEvent(const std::string& _location) {
  Json params = Json::object();
  params["location"] = _location;
  params["lastMissionID"] = LastMissionId();
  ZelkAnalyticsService::LogCustomEvent("rvWatched", params);
}

void admanager::RvImpressionEvent(const std::string& _location) {
  Json params = Json::object();
  params["location"] = _location;
  params["adReady"] = RewardAdReady() ? 1 : 0;
  params["lastMissionID"] = LastMissionId();
  ZelkAnalyticsService::LogCustomEvent("rvImpression", params);
}

void admanager::done(bool) {}

AMPERE_COMPONENT(admanager);

}  // namespace ampere::game
