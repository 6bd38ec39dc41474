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
  // A stored vibrate of 1 means off and 0 means on. defaultvibrate marks that the default has been
  // applied: in the second row it is 1, so defaultOff does not overwrite the stored 0. With
  // defaultOff false nothing is written, and a fresh start leaves both keys absent.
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
    // The values go in before OpenScene, because the component makes its choice as the scene wakes
    // it.
    if (c.vibrate) P().SetInt("vibrate", *c.vibrate);
    if (c.defaultApplied) P().SetInt("defaultvibrate", *c.defaultApplied);
    W().OpenScene(
        std::string(
            R"({"objects": [{"name": "V", "components": [{"type": "VibrationManager", "defaultOff": )") +
        (c.defaultOff ? "true" : "false") + "}]}]}");
    auto* v = W().Get<VibrationManager>("V");
    EXPECT_EQ(v->canVibrate, c.canVibrate);
    // HasKey tells a key that was never written from one that holds a number.
    EXPECT_EQ(P().HasKey("vibrate") ? std::optional<int>(P().GetInt("vibrate")) : std::nullopt,
              c.vibrateAfter);
    EXPECT_EQ(P().HasKey("defaultvibrate") ? std::optional<int>(P().GetInt("defaultvibrate")) : std::nullopt,
              c.defaultAfter);
  }
}

// A real press on a shipped button: the pointer-down handler pulses 30 ms and tracks the press.
TEST_F(FlowTest, ButtonPulsesAreRecordedButADesktopNeverVibrates) {
  MakeSdk(Config(false));  // no video: the skip offer stays open under the presses
  Vibration::ClearPulses();
  ASSERT_TRUE(Boot());
  W().StepFrames(1);
  EXPECT_EQ(Vibration::initCount(), 1);
  Ui().fail(0.1f);
  W().StepSeconds(0.2);
  Object* skip = W().Find("Canvas/FailPanel/SkipButton");
  auto* click = skip->GetComponent<MyButtonClick>();
  ASSERT_NE(click, nullptr);
  auto press = [&] {
    Vec2 at = UiScreenCenter(*skip);
    Input::Of(*W()).Queue({InputEvent::Kind::PointerMove, at});
    Input::Of(*W()).Queue({InputEvent::Kind::PointerDown, at});
    // A frame has to run between down and up, so that the handler has set buttonPressed before it
    // is read.
    W().StepFrames(1);
    bool held = click->buttonPressed;
    Input::Of(*W()).Queue({InputEvent::Kind::PointerUp, at});
    W().StepFrames(1);
    return held;
  };
  Vibration::ClearPulses();
  double pressedAt = W()->time();
  EXPECT_TRUE(press());
  EXPECT_FALSE(click->buttonPressed);
  VibrationManager::instance->VibratePop();
  VibrationManager::instance->VibratePeek();
  VibrationManager::instance->canVibrate = false;  // the settings switch
  EXPECT_TRUE(press());
  VibrationManager::instance->Vibrate(150);
  // Three pulses from five attempts: the first press (30), VibratePop (50) and VibratePeek (100).
  // The second press and Vibrate(150) come after canVibrate was cleared and record nothing, though
  // the press itself is still tracked.
  auto pulses = Vibration::Pulses();
  ASSERT_EQ(pulses.size(), 3u);
  EXPECT_EQ(pulses[0].kind, VibrationPulse::Kind::Milliseconds);
  EXPECT_EQ(pulses[0].milliseconds, 30);
  EXPECT_NEAR(pulses[0].time, pressedAt, 0.05);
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
  // Muted beforehand, so that Sound(true) is seen to lift the mute as well as to enable the
  // source.
  bg->mute = true;
  pluginScript::Instance->Sound(false);
  EXPECT_FALSE(bg->enabled());
  pluginScript::Instance->Sound(true);
  EXPECT_TRUE(bg->enabled());
  EXPECT_FALSE(bg->mute);
}

// Coins close together climb a scale and a gap starts the run again; other effects keep their
// pitch (within the source's small variation); a button press clicks.
TEST_F(FlowTest, CoinRunsClimbAndButtonsClick) {
  ASSERT_TRUE(Boot());
  SoundManager& s = *SoundManager::instance;
  auto pitchOfLast = [&] { return s.AS->oneShotsPlayed().back().pitch; };
  std::vector<float> run;
  for (int i = 0; i < 3; ++i) {
    s.PlaySound(s.coinUp);
    run.push_back(pitchOfLast());
    W().StepSeconds(0.2);
  }
  // A whole tone a step (12 %) stands clear of the source's variation (4 % either way).
  for (size_t i = 1; i < run.size(); ++i) EXPECT_GT(run[i], run[i - 1] * 1.03f) << "coin " << i;
  W().StepSeconds(1);
  s.PlaySound(s.coinUp);
  EXPECT_LT(pitchOfLast(), run[1]) << "a new run starts low";
  s.PlaySound(s.wall);
  EXPECT_NEAR(pitchOfLast(), 1, 0.05f);

  size_t before = s.AS->oneShotsPlayed().size();
  for (int i = 0; i < 5; ++i) s.PlayCoin();  // one frame's arrivals share a sound
  EXPECT_EQ(s.AS->oneShotsPlayed().size(), before + 1);

  Ui().fail(0.1f);
  W().StepSeconds(0.3);
  Object* skip = W().Find("Canvas/FailPanel/SkipButton");
  Vec2 at = UiScreenCenter(*skip);
  Input::Of(*W()).Queue({InputEvent::Kind::PointerMove, at});
  Input::Of(*W()).Queue({InputEvent::Kind::PointerDown, at});
  W().StepFrames(1);
  EXPECT_EQ(s.AS->oneShotsPlayed().back().clip, s.button.asset);
}

// The menu and the win screen play the calm loop, levels the lively one; a rewarded video
// holds the music still and it plays on when the video ends.
TEST_F(FlowTest, MusicFollowsTheScreenAndRestsDuringAdverts) {
  MakeSdk(Config());
  ASSERT_TRUE(Boot());
  AudioSource* bg = pluginScript::Instance->Bg.get();
  W().StepSeconds(1);
  EXPECT_EQ(bg->clip.path, "sounds/music.ogg");
  EXPECT_TRUE(bg->isPlaying());
  const float full = bg->volume;

  bool rewarded = false;
  ASSERT_TRUE(admanager::Instance->OnRewardButtonClicked("Skip Level", [&](bool ok) { rewarded = ok; }));
  W().StepFrames(1);
  EXPECT_FALSE(bg->isPlaying()) << "the video plays";
  float at = bg->time();
  W().StepUntil([&] { return rewarded; }, 5);
  EXPECT_TRUE(rewarded);
  EXPECT_TRUE(bg->isPlaying());
  EXPECT_NEAR(bg->time(), at, 0.1f) << "on from where it rested";

  Ui().win(0);
  W().StepUntil([&] { return Active("Canvas/WinPanel"); }, 5);
  W().StepSeconds(pluginScript::kMusicFadeSeconds * 3);
  EXPECT_EQ(bg->clip.path, "sounds/music_calm.ogg");
  EXPECT_TRUE(bg->isPlaying());
  EXPECT_FLOAT_EQ(bg->volume, full) << "faded back up";
}

}  // namespace
}  // namespace ampere::game
