#include <optional>

#include "engine/serialize/scene_loader.h"
#include "game/settings/my_button_click.h"
#include "game/settings/sound_manager.h"
#include "game/settings/vibration_manager.h"
#include "platform/vibration.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

using platform::Vibration;
using platform::VibrationPulse;

TEST_F(FlowTest, VibrationChoiceAtWakeUp) {
  struct Case {
    const char* name;
    bool defaultOff;
    std::optional<int> vibrate, defaultApplied;  // stored before
    bool canVibrate;
    std::optional<int> vibrateAfter, defaultAfter;
  };
  const Case cases[] = {
      {"fresh, default off", true, {}, {}, false, 1, 1},
      {"switched on after the default", true, 0, 1, true, 0, 1},
      {"fresh, default on", false, {}, {}, true, {}, {}},
      {"switched off", false, 1, {}, false, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk(Config());
    if (c.vibrate) P().SetInt("vibrate", *c.vibrate);
    if (c.defaultApplied) P().SetInt("defaultvibrate", *c.defaultApplied);
    W().OpenScene(
        std::string(
            R"({"objects": [{"name": "V", "components": [{"type": "VibrationManager", "defaultOff": )") +
        (c.defaultOff ? "true" : "false") + "}]}]}");
    auto* v = W().Get<VibrationManager>("V");
    EXPECT_EQ(v->canVibrate, c.canVibrate);
    EXPECT_EQ(P().HasKey("vibrate") ? std::optional<int>(P().GetInt("vibrate")) : std::nullopt,
              c.vibrateAfter);
    EXPECT_EQ(P().HasKey("defaultvibrate") ? std::optional<int>(P().GetInt("defaultvibrate")) : std::nullopt,
              c.defaultAfter);
  }
}

TEST_F(FlowTest, ButtonPulsesAreRecordedButADesktopNeverVibrates) {
  Vibration::ClearPulses();
  ASSERT_TRUE(Boot());
  W().StepFrames(1);
  EXPECT_EQ(Vibration::initCount(), 1);
  Object* button = W()->CreateObject("Button");
  auto* click = button->AddComponent<MyButtonClick>();
  click->OnPointerDown();
  EXPECT_TRUE(click->buttonPressed);
  click->OnPointerUp();
  EXPECT_FALSE(click->buttonPressed);
  VibrationManager::instance->VibratePop();
  VibrationManager::instance->VibratePeek();
  VibrationManager::instance->canVibrate = false;  // the settings switch
  click->OnPointerDown();
  VibrationManager::instance->Vibrate(150);
  auto pulses = Vibration::Pulses();
  ASSERT_EQ(pulses.size(), 3u);
  EXPECT_EQ(pulses[0].kind, VibrationPulse::Kind::Milliseconds);
  EXPECT_EQ(pulses[0].milliseconds, 30);
  EXPECT_EQ(pulses[1].milliseconds, 50);
  EXPECT_EQ(pulses[2].milliseconds, 100);
  for (auto& p : pulses) EXPECT_FALSE(p.vibrated);
}

TEST_F(FlowTest, PersistentObjectsKeepTheFirstCopy) {
  ASSERT_TRUE(Boot());
  SoundManager* first = SoundManager::instance.get();
  SceneLoader::Of(*W()).LoadScene("Boot");  // a second copy of every persistent object wakes
  ASSERT_TRUE(NextLevel());
  EXPECT_EQ(SoundManager::instance.get(), first);
  EXPECT_EQ(W()->FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(W()->FindObjectsOfType<pluginScript>().size(), 1u);
  EXPECT_EQ(W()->FindObjectsOfType<admanager>().size(), 1u);
  EXPECT_EQ(W()->FindObjectsOfType<ZelkManager>().size(), 1u);
  EXPECT_TRUE(sdk_->bannersShown());
  // The run's session started once, though every copy set the SDK up again.
  EXPECT_EQ(Korrin::ZelkPlugins::RuvoInfoService::Instance().CountSessionStartsToday(), 1);
}

TEST_F(FlowTest, BackgroundMusicSwitch) {
  ASSERT_TRUE(Boot());
  AudioSource* bg = pluginScript::Instance->Bg.get();
  bg->mute = true;
  pluginScript::Instance->Sound(false);
  EXPECT_FALSE(bg->enabled());
  pluginScript::Instance->Sound(true);
  EXPECT_TRUE(bg->enabled());
  EXPECT_FALSE(bg->mute);
}

}  // namespace
}  // namespace ampere::game
