/*
 * Answers the game's publisher calls locally: adverts, remote integers, consent and sign-in are
 * settled from the configuration or fixed replies. Callbacks that must come later are queued by
 * After and run by Advance, so nothing delayed happens unless Advance keeps being called. Advert
 * results pass through single-use wrappers, whether a presenter or a timer ends the advert.
 * Analytics calls meet in Record, which stores the event and passes a flattened copy to the
 * mission feed. The rate table, service objects, feed pointer and session flag are shared under
 * one mutex, which is released before outside code is called.
 */
#include "services/publisher/offline_publisher_sdk.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "services/publisher/breadcrumb_ring.h"

namespace ampere::services {
namespace {

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char above 127 can be.
std::string Upper(std::string code) {
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  return code;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

OfflinePublisherSdk::OfflinePublisherSdk() : OfflinePublisherSdk(OfflineSdkConfig{}) {}

OfflinePublisherSdk::OfflinePublisherSdk(OfflineSdkConfig config)
    : config_(std::move(config)),
      // A fixed table, close enough for reporting; the phone's SDK asks its own source.
      usdPerUnit_{{"USD", 1.0},      {"EUR", 1.08},  {"GBP", 1.27},   {"CHF", 1.13},  {"CAD", 0.73},
                  {"AUD", 0.66},     {"NZD", 0.61},  {"JPY", 0.0067}, {"CNY", 0.14},  {"INR", 0.012},
                  {"KRW", 0.00075},  {"BRL", 0.20},  {"MXN", 0.058},  {"RUB", 0.011}, {"TRY", 0.031},
                  {"PLN", 0.25},     {"SEK", 0.095}, {"NOK", 0.094},  {"DKK", 0.145}, {"ZAR", 0.054},
                  {"IDR", 0.000064}, {"THB", 0.028}, {"SGD", 0.74},   {"HKD", 0.128}, {"SAR", 0.267},
                  {"AED", 0.272}} {}

void OfflinePublisherSdk::Configure(OfflineSdkConfig config) { config_ = std::move(config); }

// The size is read once here and then counted by Record, so that appending does not need to ask
// the file system each time.
void OfflinePublisherSdk::SetDataDir(const std::filesystem::path& dir) {
  analyticsFile_ = dir.empty() ? std::filesystem::path() : dir / "analytics.jsonl";
  std::error_code ec;
  analyticsFileBytes_ = analyticsFile_.empty() ? 0 : std::filesystem::file_size(analyticsFile_, ec);
  // A file that does not exist yet makes file_size fail and return the largest possible value; it
  // has to count as 0 bytes.
  if (ec) analyticsFileBytes_ = 0;
}

// ---- core ----

void OfflinePublisherSdk::Setup() {
  if (setUp_) return;  // every scene with the mission-event object asks again
  setUp_ = true;
  // The ready delay counts from this moment, not from clock zero: Setup at 3 s with a delay of 1 s
  // is ready at 4 s.
  setUpAt_ = clock_;
  Log::Info(Str("publisher SDK: set up; remote configuration ready in ", config_.readyDelaySeconds, " s"));
  StartSession();
  // Raised by the next Advance rather than inside Setup, so listeners added later in the same
  // frame still hear them. The configuration is read at that point, so a Configure made in between
  // counts.
  After(0, [this] {
    OnNewSessionEvent.Raise();
    RewardedReadyEvent.Raise(config_.rewardedReady);
    InterstitialReadyEvent.Raise(config_.interstitialReady);
    OnRemoteConsentModeReadyEvent.Raise(config_.consentForm);
  });
  // No delay: ready before the scene that set the SDK up starts, so a level opened on its own
  // (--scene) already reads its remote switches at wake-up.
  if (config_.readyDelaySeconds <= 0) RemoteReady();
}

bool OfflinePublisherSdk::IsConnectedToTheInternet() { return config_.online; }
bool OfflinePublisherSdk::OnBackPressed() { return false; }

// The flag goes up before the event, so a listener that calls GetRemoteInt already gets the
// configured values, and a nested call returns at once.
void OfflinePublisherSdk::RemoteReady() {
  if (remoteReady_) return;
  remoteReady_ = true;
  Log::Info("publisher SDK: remote configuration ready");
  OnRemoteReady.Raise();
}

// Stores an absolute time on the SDK's clock. A delay of 0 still waits for the next Advance; the
// callback does not run inside the caller.
void OfflinePublisherSdk::After(double seconds, std::function<void()> run) {
  timers_.push_back({clock_ + seconds, std::move(run)});
}

void OfflinePublisherSdk::Advance(double seconds) {
  // A negative, infinite or NaN step leaves the clock alone, since one such value would upset
  // every later comparison. Timers already due still run.
  if (seconds > 0 && std::isfinite(seconds)) clock_ += seconds;
  // The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0 and
  // still meet a delay of 1 s. Readiness comes before the due timers, so their callbacks see the
  // remote values.
  if (setUp_ && clock_ - setUpAt_ + 1e-9 >= config_.readyDelaySeconds) RemoteReady();
  // Due timers run in the order they were set; those they set run on a later call.
  std::vector<Timer> due;
  // Due timers are moved out before any runs, because a callback may call After, and growing the
  // vector during this loop would invalidate the iterator.
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->at <= clock_ + 1e-9) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& t : due) t.run();
}

// ---- adverts ----

// The game's music rests while an advert plays, as a phone's advert SDK asks it to.
std::function<void(bool)> OfflinePublisherSdk::PauseMusicUntil(std::function<void(bool)> done) {
  // The pause is raised before a presenter is asked. If the presenter declines, the caller passes
  // the same wrapper to a timer, so one pause still gets one release.
  PauseGameMusicEvent.Raise(true);
  // Copies of the returned function share this flag, so the first copy called ends the advert and
  // the others do nothing.
  auto ended = std::make_shared<bool>(false);
  return [this, alive = alive_, ended, done = std::move(done)](bool result) {
    if (std::exchange(*ended, true)) return;
    // Only the event needs the SDK, so it is skipped once the destructor has cleared the flag; the
    // caller's callback runs either way.
    if (*alive) PauseGameMusicEvent.Raise(false);
    done(result);
  };
}

bool OfflinePublisherSdk::IsRewardedReady() { return config_.rewardedReady; }

// When no video is ready it returns false and onResult is not called, unlike ShowInterstitial,
// which continues the game even then.
bool OfflinePublisherSdk::ShowRewarded(const std::string& location, std::function<void(bool)> onResult) {
  if (!config_.rewardedReady) {
    Log::Info("publisher SDK: no rewarded video ready for " + Quoted(location));
    return false;
  }
  // The callback is taken out of the shared holder before it is called, so it runs at most once
  // and its captures are released afterwards. An empty onResult is accepted.
  auto once = std::make_shared<std::function<void(bool)>>(std::move(onResult));
  auto finish = PauseMusicUntil([once](bool earned) {
    if (*once) std::exchange(*once, nullptr)(earned);
  });
  if (presenter_ && presenter_({AdRequest::Kind::Rewarded, location}, finish)) return true;
  // Fixed when the video starts: a Configure call while it plays does not change this result.
  bool watched = config_.rewardedWatched;
  Log::Info("publisher SDK: rewarded video at " + Quoted(location) + (watched ? ", watched" : ", skipped"));
  After(config_.rewardedSeconds, [finish, watched] { finish(watched); });
  return true;
}

bool OfflinePublisherSdk::IsInterstitialReady() { return config_.interstitialReady; }

bool OfflinePublisherSdk::ShowInterstitial(const std::string& location, std::function<void()> onContinue) {
  auto once = std::make_shared<std::function<void()>>(std::move(onContinue));
  // The game continues however the advert ended, so the result is ignored.
  auto finish = [once](bool) {
    if (*once) std::exchange(*once, nullptr)();
  };
  if (!config_.interstitialReady) {
    // Play goes on all the same, on the next frame as after a real advert.
    Log::Info("publisher SDK: no interstitial ready for " + Quoted(location));
    After(0, [finish] { finish(false); });
    return false;
  }
  // Wrapped only after the readiness check, so the path without an advert does not pause the
  // music.
  auto shown = PauseMusicUntil([finish](bool) { finish(true); });
  if (presenter_ && presenter_({AdRequest::Kind::Interstitial, location}, shown)) return true;
  Log::Info("publisher SDK: interstitial at " + Quoted(location));
  After(config_.interstitialSeconds, [shown] { shown(true); });
  return true;
}

bool OfflinePublisherSdk::ShowBanners() {
  Log::Info("publisher SDK: banner shown");
  bannersShown_ = true;
  After(0, [this] { OnBannersReadyEvent.Raise(); });
  return true;
}

bool OfflinePublisherSdk::HideBanners() {
  Log::Info("publisher SDK: banner hidden");
  bannersShown_ = false;
  return true;
}

// The completion callback is not called; the false return is the whole answer.
bool OfflinePublisherSdk::ShowPromotionStand(const std::string& location, std::function<void()>) {
  Log::Info("publisher SDK: no cross-promotion stand offline (" + Quoted(location) + ")");
  return false;
}

bool OfflinePublisherSdk::IsPromotionReady() { return false; }

// ---- analytics ----

void OfflinePublisherSdk::LogEvent(int, const std::string& eventName, const platform::AnalyticsParams& params,
                                   bool, bool) {
  Record(eventName, params);
}

void OfflinePublisherSdk::LogCustomEvent(const std::string& eventName,
                                         const platform::AnalyticsParams& params) {
  Record(eventName, params);
}

void OfflinePublisherSdk::LogAttributionEvent(const std::string& eventName,
                                              const std::map<std::string, std::string>& params) {
  // Goes to the debug log alone: attribution events are not in analytics(), the file or the
  // mission feed.
  Log::Debug("publisher SDK: attribution event " + Quoted(eventName) + " with " +
             std::to_string(params.size()) + " parameters");
}

void OfflinePublisherSdk::Record(const std::string& eventName, const platform::AnalyticsParams& params) {
  Json entry = Json::object();
  entry["event"] = eventName;
  // Anything but an object, null included, becomes {}, so the flattening below can rely on keys.
  entry["params"] = params.is_object() ? params : Json::object();
  // Dropped a tenth at a time, so the copy stays amortised.
  if (analytics_.size() >= kAnalyticsInMemory)
    analytics_.erase(analytics_.begin(), analytics_.begin() + kAnalyticsInMemory / 10);
  // With the limit at 10000, the next event first drops the oldest 1000, leaving 9001 after this
  // line.
  analytics_.push_back(entry);
  if (!analyticsFile_.empty()) {
    std::string line = entry.dump() + '\n';
    // Tested before writing, with the newline counted: at 4194300 bytes a 10-byte line would pass
    // 4194304, so it starts the new file.
    if (analyticsFileBytes_ + line.size() > kAnalyticsFileBytes) {
      std::filesystem::path older = analyticsFile_;
      older += ".1";
      std::error_code ec;
      std::filesystem::rename(analyticsFile_, older, ec);
      if (ec) Log::Warning("publisher SDK: cannot rotate " + analyticsFile_.string() + ": " + ec.message());
      analyticsFileBytes_ = 0;
    }
    std::ofstream out(analyticsFile_, std::ios::app);
    if (out) out << line;
    if (!out)
      Log::Warning("publisher SDK: cannot append to " + analyticsFile_.string());
    else
      analyticsFileBytes_ += line.size();
  }
  std::map<std::string, std::string> flat;
  // Strings are copied without JSON quotes and other values as their JSON text, so a missionID of
  // 7 and one of "7" both arrive as 7 and parse as a number.
  for (auto it = entry["params"].begin(); it != entry["params"].end(); ++it)
    flat[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
  OnAnalyticsEvent(eventName, flat);
}

// ---- remote configuration ----

bool OfflinePublisherSdk::IsRemoteReady() { return remoteReady_; }

// Before the remote configuration is ready even a configured key gives the default, so a value
// read early can differ from a later one.
int OfflinePublisherSdk::GetRemoteInt(const std::string& key, int defaultValue) {
  if (!remoteReady_) return defaultValue;
  auto it = config_.remote.find(key);
  return it == config_.remote.end() ? defaultValue : it->second;
}

// ---- privacy and prompts: answers from the configuration, screens as log lines ----

platform::ConsentType OfflinePublisherSdk::GetConsent() { return config_.consent; }

// Kept in the configuration itself, so GetConsent returns it until a Configure call replaces the
// whole configuration.
void OfflinePublisherSdk::SetConsent(platform::ConsentType consent) {
  config_.consent = consent;
  Log::Info(std::string("publisher SDK: consent set to ") + platform::ConsentTypeName(consent));
}

void OfflinePublisherSdk::ShowPrivacySettings(std::function<void()> onClosed) {
  Log::Info("publisher SDK: privacy settings shown and closed");
  if (onClosed) After(0, std::move(onClosed));
}

void OfflinePublisherSdk::ForgetUser() { Log::Info("publisher SDK: user forgotten"); }
bool OfflinePublisherSdk::ShouldShowAgeGate() { return config_.ageGate; }
void OfflinePublisherSdk::SetAge(int age) { Log::Info(Str("publisher SDK: age set to ", age)); }

void OfflinePublisherSdk::RateUsPopup() {
  ++rateUsPopups_;
  Log::Info("publisher SDK: rate-us prompt shown");
}

void OfflinePublisherSdk::RateUsButton() { Log::Info("publisher SDK: rate-us button"); }

void OfflinePublisherSdk::AddBreadCrumb(const std::string& text) { BreadcrumbRing::Add(text); }

// ---- sign-in and scores: offline there is no game service ----

void OfflinePublisherSdk::SignIn(bool, std::function<void(bool)> onResult) {
  Log::Info("publisher SDK: sign-in is not available offline");
  // The refusal arrives on the next Advance, so a caller can finish its own setup before the
  // answer.
  if (onResult) After(0, [onResult] { onResult(false); });
}
bool OfflinePublisherSdk::IsSignedIn() { return signedIn_; }
void OfflinePublisherSdk::SignOut(std::function<void()> onSignedOut) {
  signedIn_ = false;
  if (onSignedOut) After(0, std::move(onSignedOut));
}
void OfflinePublisherSdk::ReportProgress(const std::string& achievement, double progress) {
  Log::Debug(Str("publisher SDK: progress ", progress, " on ", Quoted(achievement)));
}
void OfflinePublisherSdk::ShowAchievements() {
  Log::Info("publisher SDK: achievements are not available offline");
}
void OfflinePublisherSdk::SetPlayerScore(long score, const std::string& leaderboardId) {
  Log::Debug(Str("publisher SDK: score ", score, " on ", Quoted(leaderboardId)));
}
void OfflinePublisherSdk::ShowLeaderboard(const std::string& leaderboardId) {
  Log::Info("publisher SDK: leaderboard " + Quoted(leaderboardId) + " is not available offline");
}

// ---- for the player-info service ----

void OfflinePublisherSdk::Exchange(const std::string& currency, float amount,
                                   ExchangeHandler completionHandler) {
  // The handler runs before Exchange returns, on the calling thread. An unknown currency is
  // reported ahead of a non-finite amount, and both give 0 with a message.
  if (!completionHandler) return;
  std::optional<double> rate;
  {
    // The rate is copied so that the lock ends before the handler runs; the mutex is not
    // recursive, and a handler calling Exchange or SetRate would otherwise block itself.
    std::lock_guard lock(mutex_);
    auto it = usdPerUnit_.find(Upper(currency));
    if (it != usdPerUnit_.end()) rate = it->second;
  }
  if (!rate) {
    completionHandler(0, "unknown currency \"" + currency + "\"");
  } else if (!std::isfinite(amount)) {
    completionHandler(0, "the amount to convert is not a number");
  } else {
    // Multiplied in double and narrowed at the end: 10 EUR at 1.08 gives 10.8 dollars.
    completionHandler(static_cast<float>(amount * *rate), std::nullopt);
  }
}

std::shared_ptr<platform::NativeObject> OfflinePublisherSdk::GetServiceJavaObject(
    const std::string& serviceName) {
  std::lock_guard lock(mutex_);
  auto it = services_.find(serviceName);
  return it == services_.end() ? nullptr : it->second;
}

// The pointer is not owned: the feed must stay alive until another one, or null, is set.
void OfflinePublisherSdk::SetPlayerInfoFeed(platform::PlayerInfoFeed* feed) {
  std::lock_guard lock(mutex_);
  feed_ = feed;
}

void OfflinePublisherSdk::SetRate(const std::string& currency, double usdPerUnit) {
  std::lock_guard lock(mutex_);
  // Stored in upper case to match the lookup in Exchange, so "eur" replaces the EUR rate instead
  // of adding a second entry.
  usdPerUnit_[Upper(currency)] = usdPerUnit;
}

void OfflinePublisherSdk::RegisterServiceObject(const std::string& serviceName,
                                                std::shared_ptr<platform::NativeObject> object) {
  std::lock_guard lock(mutex_);
  services_[serviceName] = std::move(object);
}

void OfflinePublisherSdk::OnAnalyticsEvent(const std::string& eventName,
                                           const std::map<std::string, std::string>& params) {
  platform::PlayerInfoFeed* feed;
  {
    // Only the pointer is read under the lock; the feed is called without it, so it may call back
    // into the locked methods.
    std::lock_guard lock(mutex_);
    feed = feed_;
  }
  if (!feed) return;
  if (eventName == "missionStarted") {
    auto it = params.find("missionID");
    int id = 0;
    const std::string text = it == params.end() ? "" : it->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be one int: "12" passes, while "12a", " 12", an empty text and a number
    // too large for int are refused, and the mission start is not passed on.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      Log::Warning("OfflinePublisherSdk: missionStarted without a numeric \"missionID\" (\"" + text +
                   "\"); not recorded");
      return;
    }
    feed->OnMissionStarted(id);
  } else if (eventName == "missionFailed") {
    feed->OnMissionFailed();
  } else if (eventName == "missionCompleted") {
    feed->OnMissionCompleted();
  }
}

void OfflinePublisherSdk::StartSession() {
  platform::PlayerInfoFeed* feed;
  {
    std::lock_guard lock(mutex_);
    // Without a feed the flag stays down, so a later call can still open the session once a feed
    // is set. Testing and setting under one lock lets just one of two simultaneous callers
    // through.
    if (sessionStarted_ || !feed_) return;
    sessionStarted_ = true;
    feed = feed_;
  }
  feed->OnNewSession();
}

}  // namespace ampere::services
