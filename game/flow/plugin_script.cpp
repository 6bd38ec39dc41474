/*
 * Keeps one object alive across scene loads and turns mission calls into analytics events. Awake
 * claims Instance and sets the SDK up; UIManager then reports starts, wins and fails through
 * Instance.
 */
#include "game/flow/plugin_script.h"

#include "game/player_info/ruvo_info_publisher_feed.h"
#include "platform/engine.h"
#include "platform/publisher_sdk.h"

namespace ampere::game {

using namespace Korrin::ZelkPlugins;

Ref<pluginScript> pluginScript::Instance;

namespace {
// The three mission events share this parameter layout and differ in name alone. With UIManager as
// the caller, missionStartedType is "New" or "Retry".
void SendMission(const char* eventName, int missionId, const std::string& missionStartedType) {
  Json params = Json::object();
  params["missionID"] = missionId;
  params["missionStartedType"] = missionStartedType;
  ZelkAnalytics::LogEvent(2, eventName, params, false, false);
}
}  // namespace

void pluginScript::Awake() {
  // A scene that brings its own copy meets the surviving object here; the copy destroys itself and
  // Instance stays as it was.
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
  // Enabling alone would leave a muted source silent, so switching on clears the mute as well.
  Bg->mute = false;
}

AMPERE_COMPONENT(pluginScript);

}  // namespace ampere::game
