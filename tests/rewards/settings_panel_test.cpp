// The settings popup of a shipped level: its switches pressed as a player would, what they
// store, what the sounds and the vibration do, and what the next level applies again.
#include <fstream>

#include "engine/app/runner.h"
#include "engine/ui/event_system.h"
#include "game/flow/plugin_script.h"
#include "game/publisher/zelk_manager.h"
#include "game/settings/settings.h"
#include "game/settings/sound_manager.h"
#include "game/settings/vibration_manager.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

// Ends in a slash so that a switch's name, such as "Sound", completes the path.
const std::string kSwitches = "Canvas/SettingsPopup/Popup/Switches/";

class SettingsPanelTest : public FlowTest {
 protected:
  // Click returns an empty string on success, so a failure prints the text it gave instead. The
  // assertion ends only this helper; a caller carries on after a failed press.
  void Press(const std::string& control) {
    ASSERT_EQ(W()->GetSystem<EventSystem>()->Click(control), "") << control;
    W().StepFrames(2);
  }
  void Open() { Press("Canvas/HUD/ShopButtons/SettingsButton"); }
  // Tells a key that was not written (nullopt) from one stored as 0, a difference GetInt alone
  // would hide.
  std::optional<int> Stored(const char* key) {
    return P().HasKey(key) ? std::optional<int>(P().GetInt(key)) : std::nullopt;
  }
  // Whether an effect made now would be heard: a fresh source in the level.
  bool NewSourceMuted() {
    // The source is added after the switches were pressed, so it shows whether muting reaches more
    // than the sources that existed then. The object is not destroyed here; each call adds
    // another.
    Object* o = W()->CreateObject("Effect");
    auto* s = o->AddComponent<AudioSource>();
    return s->mute;
  }
  // Call this only once a level has booted: neither the singleton nor its source is checked before
  // the dereference.
  AudioSource& Music() { return *pluginScript::Instance->Bg.get(); }
};

// The switches are independent. Pressing Sound, Music, Sound stores soundon 1 and then 0, and bgon
// 1, so effects are heard, music stays off and only the Music switch shows its off face.
TEST_F(SettingsPanelTest, SwitchSequencesStoreAndApplyTheirChoices) {
  struct Case {
    const char* name;
    std::vector<const char*> presses;
    // Despite the key names, 1 means switched off and 0 means switched on again. An empty optional
    // requires that the key is absent, because an untouched switch must not write its default.
    std::optional<int> soundon, bgon, vibrate;
    bool effectsMuted, musicPlays, canVibrate;
    // One character for each switch in that order: its initial when the Off child is shown, a dash
    // when it is not.
    std::string offFaces;  // of Sound, Music, Vibration
  };
  const Case cases[] = {
      {"fresh install", {}, {}, {}, {}, false, true, true, "---"},
      {"sound off, music on", {"Sound"}, 1, {}, {}, true, true, true, "S--"},
      {"sound off, music off, sound on", {"Sound", "Music", "Sound"}, 0, 1, {}, false, false, true, "-M-"},
      {"vibration off", {"Vibration"}, {}, {}, 1, false, true, false, "--V"},
      {"vibration off and on", {"Vibration", "Vibration"}, {}, {}, 0, false, true, true, "---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases expect untouched keys to be absent, so the choices stored by the case before must
    // be gone by the time this one boots.
    TearDown();
    MakeSdk({});
    ASSERT_TRUE(Boot());
    Open();
    for (const char* p : c.presses) Press(kSwitches + p);
    // This level, then the next one, which applies the stored choices again at its start.
    for (int level = 0; level < 2; ++level) {
      SCOPED_TRACE(level == 0 ? "this level" : "the next level");
      EXPECT_EQ(Stored("soundon"), c.soundon);
      EXPECT_EQ(Stored("bgon"), c.bgon);
      EXPECT_EQ(Stored("vibrate"), c.vibrate);
      EXPECT_EQ(SoundManager::instance->AS->mute, c.effectsMuted);
      EXPECT_EQ(NewSourceMuted(), c.effectsMuted) << "a source made after the switch";
      // A disabled source and a muted one both count as silent, so the check does not depend on
      // how the music is stopped.
      EXPECT_EQ(Music().isActiveAndEnabled() && !Music().mute, c.musicPlays);
      EXPECT_EQ(VibrationManager::instance->canVibrate, c.canVibrate);
      std::string faces;
      for (const char* s : {"Sound", "Music", "Vibration"})
        faces += W().Find(kSwitches + s + "/Off")->activeSelf() ? s[0] : '-';
      EXPECT_EQ(faces, c.offFaces);
      Ui().OnNextbuttonPress();
      // The frame after the load gives the new level's start code time to apply the stored choices
      // before the second pass reads them.
      ASSERT_TRUE(NextLevel());
      W().StepFrames(1);
    }
  }
}

TEST_F(SettingsPanelTest, ThePrivacyButtonShowsOnlyWithConsent) {
  using platform::ConsentType;
  for (ConsentType consent :
       {ConsentType::UA, ConsentType::NPA, ConsentType::PA, ConsentType::NE, ConsentType::UNKNOWN}) {
    SCOPED_TRACE(platform::ConsentTypeName(consent));
    TearDown();
    MakeSdk({});
    // Consent is set before Boot so that it is already in place when the level and its popup
    // start.
    sdk_->SetConsent(consent);
    ASSERT_TRUE(Boot());
    Open();
    // Only NPA and PA call for the privacy button. GroupA and GroupB stand in for each other, so
    // exactly one of them is expected for each consent type.
    bool privacy = consent == ConsentType::NPA || consent == ConsentType::PA;
    EXPECT_EQ(Active("Canvas/SettingsPopup/Popup/GroupB/Privacy"), privacy);
    EXPECT_EQ(Active("Canvas/SettingsPopup/Popup/GroupA"), !privacy);
    EXPECT_TRUE(Active("Canvas/SettingsPopup/Popup/GroupA/Terms") || privacy);
    Press("Canvas/SettingsPopup/Popup/Close");
    EXPECT_FALSE(Active("Canvas/SettingsPopup/Popup"));
  }
}

TEST_F(SettingsPanelTest, TheLegalPagesOpenTheConfiguredAddresses) {
  ASSERT_TRUE(Boot());
  // The links are replaced after Boot, which provides the manager, and before the presses that
  // read them.
  ZelkManager::Instance->TermsOfUseLink = "https://legal.example/terms";
  ZelkManager::Instance->PrivacyPolicyLink = "https://legal.example/policy";
  // The list of opened addresses can already hold entries, so only the part past this count is
  // compared.
  size_t before = Application::openedUrls().size();
  Open();
  Press("Canvas/SettingsPopup/Popup/GroupA/Terms");
  Press("Canvas/SettingsPopup/Popup/GroupA/Policy");
  std::vector<std::string> opened(Application::openedUrls().begin() + static_cast<long>(before),
                                  Application::openedUrls().end());
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://legal.example/terms", "https://legal.example/policy"}));
}

// The CI script switches sound and vibration off; a second run on the same data keeps them off.
TEST_F(SettingsPanelTest, SwitchesPersistAcrossARestart) {
  testing::TempDir dir;
  Log::SetQuiet(true);
  // Both runs share one data directory, which is what carries the choices over. A run with a
  // script gets no explicit length; one without is limited to 2 seconds. The report is read before
  // the next run writes to the same path.
  auto run = [&](const char* script) {
    RunOptions o;
    o.headless = true;
    o.dataDir = dir.path() / "data";
    o.scene = "Level1";
    if (script)
      o.script = std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / "levels/shops" / script;
    else
      o.seconds = 2;
    o.report = dir.path() / "report.json";
    EXPECT_EQ(RunGame(o), 0);
    std::ifstream in(*o.report);
    return Json::parse(in);
  };
  Json first = run("settings_switches.txt");
  EXPECT_EQ(first["prefs"]["soundon"], 1);
  EXPECT_EQ(first["prefs"]["vibrate"], 1);
  EXPECT_FALSE(first["prefs"].contains("bgon")) << "an untouched switch stores nothing";
  // This run presses nothing, so the values it reports can only come from what the first run
  // stored.
  Json second = run(nullptr);
  EXPECT_EQ(second["prefs"]["soundon"], 1);
  EXPECT_EQ(second["prefs"]["vibrate"], 1);
  EXPECT_FALSE(second["prefs"].contains("level")) << "the popup's presses never started the level";
  platform::PublisherSdk::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ampere::game
