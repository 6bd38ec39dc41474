/*
 * Keeps one object alive across scenes that reports mission events and plays the background loop.
 * Awake claims Instance, attaches the player-info feed and sets up the SDK. PlayMusic picks the
 * target loop, and the FadeTo routine carries the change over several frames, with target_,
 * fullVolume_ and fade_ shared between them.
 */
#include "game/flow/plugin_script.h"

#include "game/player_info/ruvo_info_publisher_feed.h"
#include "platform/engine.h"
#include "platform/publisher_sdk.h"

namespace ampere::game {

using namespace Korrin::ZelkPlugins;

Ref<pluginScript> pluginScript::Instance;

namespace {
void SendMission(const char* eventName, int missionId, const std::string& missionStartedType) {
  Json params = Json::object();
  params["missionID"] = missionId;
  params["missionStartedType"] = missionStartedType;
  ZelkAnalytics::LogEvent(2, eventName, params, false, false);
}
}  // namespace

void pluginScript::Awake() {
  // A scene that brings its own copy must not replace the surviving object, so the newcomer is
  // destroyed.
  if (Instance && Instance.get() != this) {
    ampere::Destroy(&object());
  } else {
    Instance = this;
    DontDestroyOnLoad(&object());
  }
  // The mission events feed the player-info records through the SDK.
  if (auto* sdk = platform::PublisherSdk::current()) RuvoInfoPublisherFeed::Attach(*sdk);
  ZelkCore::Setup();
}

void pluginScript::Visit(Fields& f) { f("Bg", Bg); }

void pluginScript::Describe(TypeBuilder<pluginScript>& t) { t.Op("Sound", &pluginScript::Sound); }

void pluginScript::MissionStarted(int missionId, const std::string& missionStartedType) {
  SendMission("missionStarted", missionId, missionStartedType);
}
void pluginScript::MissionCompleted(int missionId, const std::string& missionStartedType) {
  SendMission("missionCompleted", missionId, missionStartedType);
}
void pluginScript::MissionFailed(int missionId, const std::string& missionStartedType) {
  SendMission("missionFailed", missionId, missionStartedType);
}

void pluginScript::Sound(bool on) {
  if (!Bg) return;
  if (!on) {
    Bg->SetEnabled(false);
    return;
  }
  Bg->SetEnabled(true);
  Bg->mute = false;
}

void pluginScript::PlayMusic(const AssetRef<AudioClip>& clip) {
  if (!Bg || !clip) return;
  // The first request takes the authored clip as the current loop, so asking for that same clip
  // does not restart it.
  if (!target_) target_ = Bg->clip.asset;
  if (clip.asset == target_) return;
  // A fade cut short leaves the volume part way. Without putting it back, a loop authored at 0.8
  // and stopped at 0.4 would have 0.4 saved as its full volume below.
  if (!fade_.finished()) {
    StopRoutine(fade_);
    Bg->volume = fullVolume_;
  }
  target_ = clip.asset;
  fullVolume_ = Bg->volume;
  // Music switched off (or held by an advert) has nothing to fade: the loop just changes.
  if (!Bg->isPlaying()) {
    Swap(clip.asset);
    return;
  }
  fade_ = StartRoutine(FadeTo(clip.asset, fullVolume_));
}

void pluginScript::Swap(std::shared_ptr<AudioClip> next) {
  Bg->SetClip(std::move(next));
  // While the source is off only the clip changes; playing it here would go against the player's
  // setting.
  if (Bg->enabled() && Bg->object().activeInHierarchy()) Bg->Play();
}

// Fades out, swaps at silence, then fades in. At 0.1 of the 0.4 seconds the volume is three
// quarters of full. Bg is tested again after each wait because it may be gone by the next frame.
Routine pluginScript::FadeTo(std::shared_ptr<AudioClip> next, float full) {
  for (float t = 0; t < kMusicFadeSeconds && Bg; t += Time::unscaledDeltaTime()) {
    Bg->volume = full * (1 - t / kMusicFadeSeconds);
    co_await NextFrame();
  }
  if (!Bg) co_return;
  Swap(next);
  for (float t = 0; t < kMusicFadeSeconds && Bg; t += Time::unscaledDeltaTime()) {
    Bg->volume = full * t / kMusicFadeSeconds;
    co_await NextFrame();
  }
  // The last step of the loop stops short of full, so the exact value is set here.
  if (Bg) Bg->volume = full;
}

AMPERE_COMPONENT(pluginScript);

}  // namespace ampere::game
