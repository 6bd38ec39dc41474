#pragma once
// The advert the offline SDK shows in the window: a full-screen overlay with a countdown, then a
// close control that earns the reward (or ends the interstitial); a skip control ends it at
// once, without a reward. Counts real time, so slow motion does not stretch it. Headless runs
// show rewarded videos with it too, ending by themselves as the configuration says, so a video
// blocks the game's controls there exactly as it does in the window.
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"
#include "services/publisher/offline_publisher_sdk.h"

namespace ampere::services {

class AdOverlay : public Behaviour {
 public:
  Ref<Text> title;
  Ref<Text> countdown;
  Ref<Object> closeButton;
  Ref<Object> skipButton;
  float seconds = 5;

  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<AdOverlay>& t);

  // Starts showing `request`; `done` is called exactly once (with the overlay already gone).
  void Begin(const AdRequest& request, std::function<void(bool)> done);
  // Ends by itself after `seconds`, earning `earned`, unless skipped first.
  void EndBy(float seconds, bool earned);
  void Update() override;
  void OnDestroy() override;
  void Close();
  void Skip();

 private:
  void Finish(bool earned);
  AdRequest::Kind kind_ = AdRequest::Kind::Rewarded;
  std::function<void(bool)> done_;
  float remaining_ = 0;
  bool ends_ = false, endsEarned_ = false;
};

// The presenter the ampere program gives the offline SDK when it has a window: instantiates
// assets/prefabs/AdOverlay.json. False (the configuration then decides) when it cannot.
bool ShowAdOverlay(const AdRequest& request, std::function<void(bool)> done);

// The presenter of headless runs: rewarded videos as an overlay that ends by itself after the
// configuration's seconds, watched or skipped as it says; interstitials are left to it.
AdPresenter HeadlessVideoPresenter(const OfflinePublisherSdk& sdk);

}  // namespace ampere::services
