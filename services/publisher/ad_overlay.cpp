/*
 * Shows an advert over the game and reports once, through a callback, whether it counted as
 * earned. Begin stores the callback and starts a countdown that Update runs down each frame. At
 * zero the close button appears, or, after EndBy, the overlay finishes by itself. A non-empty
 * done_ marks a running advert, and each way of ending empties it before calling the callback.
 */
#include "services/publisher/ad_overlay.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/template.h"

namespace ampere::services {

void AdOverlay::Visit(Fields& f) {
  f("title", title)("countdown", countdown)("closeButton", closeButton)("skipButton", skipButton)("seconds",
                                                                                                  seconds);
}

void AdOverlay::Describe(TypeBuilder<AdOverlay>& t) {
  t.Op("Close", &AdOverlay::Close).Op("Skip", &AdOverlay::Skip);
}

// done_ has to be set before the Update call at the end, which otherwise returns at once. That
// call puts up the first countdown text without waiting a frame.
void AdOverlay::Begin(const AdRequest& request, std::function<void(bool)> done) {
  kind_ = request.kind;
  done_ = std::move(done);
  remaining_ = seconds;
  if (title) title->text = kind_ == AdRequest::Kind::Rewarded ? "REWARDED VIDEO" : "ADVERT";
  if (closeButton) closeButton->SetActive(false);
  Update();
}

// Call it after Begin, which would overwrite remaining_ with the component's own seconds.
void AdOverlay::EndBy(float seconds, bool earned) {
  ends_ = true;
  endsEarned_ = earned;
  remaining_ = seconds;
}

void AdOverlay::Update() {
  if (!done_) return;
  // Unscaled time keeps the countdown running while the game's time scale is zero.
  remaining_ = std::max(0.0f, remaining_ - Time::unscaledDeltaTime());
  bool over = remaining_ <= 0;
  if (over && ends_) {
    Finish(endsEarned_);
    return;
  }
  // Rounded up, so 4.2 shows "5" and 0.3 shows "1"; "0" never appears.
  if (countdown)
    countdown->text = over ? (kind_ == AdRequest::Kind::Rewarded ? "Reward earned!" : "")
                           : std::to_string(static_cast<int>(std::ceil(remaining_)));
  if (over && closeButton && !closeButton->activeSelf()) closeButton->SetActive(true);
}

void AdOverlay::Close() {
  if (remaining_ > 0) return;  // the close control appears when the countdown ends
  Finish(true);
}

// A skipped video earns nothing; a skipped interstitial simply ends.
void AdOverlay::Skip() { Finish(kind_ == AdRequest::Kind::Interstitial); }

// The callback is moved out first, so a second press or the OnDestroy that follows finds done_
// empty and does not report again. It runs last, from a local, and needs nothing from the overlay.
void AdOverlay::Finish(bool earned) {
  if (!done_) return;
  auto done = std::move(done_);
  done_ = nullptr;
  Destroy(&object());
  done(earned);
}

// Torn down some other way (the game quits): the caller still hears, without a reward.
void AdOverlay::OnDestroy() {
  if (!done_) return;
  auto done = std::move(done_);
  done_ = nullptr;
  // Same answer as Skip: true for an interstitial, false for a rewarded video.
  done(kind_ == AdRequest::Kind::Interstitial);
}

namespace {
AdOverlay* OpenAdOverlay(const AdRequest& request) {
  World* world = World::current();
  if (!world) return nullptr;
  std::string error;
  auto tmpl = Assets::Load<Template>("prefabs/AdOverlay.json", &error);
  if (!tmpl) {
    Log::Error("publisher SDK: no advert overlay: " + error);
    return nullptr;
  }
  Object* o = SceneLoader::Of(*world).Instantiate(*tmpl);
  auto* overlay = o ? o->GetComponent<AdOverlay>() : nullptr;
  if (!overlay) {
    // Removes the instance just created, which would otherwise stay in the scene.
    if (o) Destroy(o);
    Log::Error("publisher SDK: prefabs/AdOverlay.json has no AdOverlay");
    return nullptr;
  }
  // A scene change while the advert shows must not take the overlay with it.
  DontDestroyOnLoad(o);
  Log::Info("publisher SDK: showing " +
            std::string(request.kind == AdRequest::Kind::Rewarded ? "a rewarded video" : "an interstitial") +
            " at \"" + request.location + "\"");
  return overlay;
}
}  // namespace

// When this returns false, done has not been called and never will be.
bool ShowAdOverlay(const AdRequest& request, std::function<void(bool)> done) {
  AdOverlay* overlay = OpenAdOverlay(request);
  if (!overlay) return false;
  overlay->Begin(request, std::move(done));
  return true;
}

// The presenter keeps a reference to sdk, which must outlive it. The config is read at each
// request, so later changes apply. Interstitials are declined with false.
AdPresenter HeadlessVideoPresenter(const OfflinePublisherSdk& sdk) {
  return [&sdk](const AdRequest& request, std::function<void(bool)> done) {
    if (request.kind != AdRequest::Kind::Rewarded) return false;
    AdOverlay* overlay = OpenAdOverlay(request);
    if (!overlay) return false;
    const OfflineSdkConfig& c = sdk.config();
    overlay->Begin(request, std::move(done));
    // Begin has already run one Update, so even a length of 0 ends on the next Update, not inside
    // this call.
    overlay->EndBy(static_cast<float>(c.rewardedSeconds), c.rewardedWatched);
    return true;
  };
}

AMPERE_COMPONENT(AdOverlay);

}  // namespace ampere::services
