/*
 * Steps a world by hand on the null audio device and checks when an AudioSource counts as playing.
 * A single coin source goes through starting, ending, pausing, muting and stopping in turn, so
 * each check depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// coin.wav lasts 0.38 s.
const char* kScene = R"({"objects": [
  {"name": "Coin", "components": [{"type": "AudioSource", "clip": "sounds/coin.wav", "playOnAwake": false}]},
  {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/win.wav", "loop": true}]}]})";

TEST(Audio, HeadlessSourcesKeepTheirPlayingState) {
  AudioDevice::UseNullDeviceForTesting();
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kScene));
  auto* coin = w.Get<AudioSource>("Coin");
  auto* music = w.Get<AudioSource>("Music");
  ASSERT_TRUE(coin->clip);
  EXPECT_NEAR(coin->clip->length(), 0.38f, 0.01f);
  EXPECT_FALSE(coin->isPlaying());
  EXPECT_TRUE(music->isPlaying()) << "plays when enabled";

  coin->Play();
  w.StepSeconds(0.2);
  EXPECT_TRUE(coin->isPlaying());
  // Makes 0.5 s since Play, past the end of the 0.38 s clip.
  w.StepSeconds(0.3);
  EXPECT_FALSE(coin->isPlaying()) << "a clip ends";
  coin->pitch = 2;
  coin->Play();
  // At pitch 2 the clip lasts 0.19 s; at pitch 1 it would still be playing after 0.25 s.
  w.StepSeconds(0.25);
  EXPECT_FALSE(coin->isPlaying()) << "twice the pitch, half the time";

  coin->pitch = 1;
  coin->Play();
  coin->Pause();
  // Longer than the whole clip, so UnPause can only find it playing if the position stood still
  // while paused.
  w.StepSeconds(1);
  EXPECT_FALSE(coin->isPlaying());
  coin->UnPause();
  EXPECT_TRUE(coin->isPlaying());
  coin->mute = true;
  w.StepSeconds(0.1);
  EXPECT_TRUE(coin->isPlaying()) << "muted sources still play";
  coin->Stop();
  EXPECT_FALSE(coin->isPlaying());
  coin->PlayOneShot();
  EXPECT_FALSE(coin->isPlaying()) << "a one-shot is not the source's own playing";

  w.StepSeconds(3);
  EXPECT_TRUE(music->isPlaying()) << "looping";
  music->object().SetActive(false);
  EXPECT_FALSE(music->isPlaying()) << "a disabled source is silent";
}

TEST(Audio, AMissingClipIsReportedAndPlaysSilence) {
  AudioDevice::UseNullDeviceForTesting();
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "Horn", "components": [
    {"type": "AudioSource", "clip": "sounds/nope.wav"}]}]})"));
  EXPECT_TRUE(w.Logged("sounds/nope.wav"));
  EXPECT_TRUE(w.Logged("Horn"));
  // The failed load still leaves a clip set, so code that follows the pointer does not meet null.
  EXPECT_TRUE(w.Get<AudioSource>("Horn")->clip);
}

}  // namespace
}  // namespace ampere::testing
