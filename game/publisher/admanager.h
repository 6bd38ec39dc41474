#pragma once
// Every advert goes through this persistent object: interstitials (which may reload the failed
// level afterwards) and rewarded videos with their analytics events.
#include <functional>
#include <string>

#include "platform/engine.h"

namespace ampere::game {

class admanager : public Behaviour {
 public:
  static Ref<admanager> Instance;

  void Awake() override;
  static void Describe(TypeBuilder<admanager>& t);

  void ShowInterstitialAds(const std::string& location, bool isFail);
  // False when no video was ready (the no-video popup shows and `onComplete` is never called);
  // else whether the video was shown. `onComplete` gets true only when the reward was earned.
  bool OnRewardButtonClicked(const std::string& location, std::function<void(bool)> onComplete);
  void RvClickedEvent(const std::string& _location);
  void RvWatchedEvent(const std::string& _location);
  void RvImpressionEvent(const std::string& _location);
  void done(bool yes);
};

}  // namespace ampere::game
