/*
 * Runs sounds through the null audio device in a test world, and compares what a clip reads from
 * its Ogg pages with what the decoder reports. Playback tests select the null device before they
 * create the world, open a small scene written as JSON, then fetch sources by object name. Time
 * moves only through StepSeconds, so an expectation on isPlaying or time depends on the seconds
 * stepped before it, and changing one step shifts the checks that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/random.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// coin.ogg lasts 0.6 s; the music streams.
const char* kScene = R"({"objects": [
  {"name": "Coin", "components": [{"type": "AudioSource", "clip": "sounds/coin.ogg", "playOnAwake": false}]},
  {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music.ogg", "loop": true}]}]})";

// Loading a clip decodes nothing: its channels, rate and length come from its Ogg pages. They
// must be what the decoder finds in every shipped sound, or a clip would end early or late.
TEST(Audio, AClipsPagesGiveTheLengthItsDecoderFinds) {
  int checked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / "sounds")) {
    if (entry.path().extension() != ".ogg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
    std::string error;
    auto clip = AudioClip::FromOgg(*bytes, error);
    ASSERT_NE(clip, nullptr) << error;
    auto decoder = VorbisStream::Open(bytes);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(clip->channels, decoder->channels());
    EXPECT_EQ(clip->sampleRate, decoder->sampleRate());
    EXPECT_EQ(clip->frames(), decoder->frames());
    ++checked;
  }
  // Without this count, an empty sounds folder would let the loop pass having compared nothing.
  EXPECT_GT(checked, 10) << "the shipped sounds were found";
}

TEST(Audio, HeadlessSourcesKeepTheirPlayingState) {
  AudioDevice::UseNullDeviceForTesting();
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kScene));
  auto* coin = w.Get<AudioSource>("Coin");
  auto* music = w.Get<AudioSource>("Music");
  ASSERT_TRUE(coin->clip);
  EXPECT_NEAR(coin->clip->length(), 0.6f, 0.01f);
  EXPECT_FALSE(coin->isPlaying());
  EXPECT_TRUE(music->isPlaying()) << "plays when enabled";

  coin->Play();
  // The coin lasts 0.6 s: at 0.4 s it still plays, and the next 0.3 s brings it to 0.7 s, past its
  // end.
  w.StepSeconds(0.4);
  EXPECT_TRUE(coin->isPlaying());
  w.StepSeconds(0.3);
  EXPECT_FALSE(coin->isPlaying()) << "a clip ends";
  coin->pitch = 2;
  coin->Play();
  // At pitch 2 the 0.6 s clip takes 0.3 s, so 0.4 s is enough to end it; at pitch 1 it would still
  // be playing.
  w.StepSeconds(0.4);
  EXPECT_FALSE(coin->isPlaying()) << "twice the pitch, half the time";

  coin->pitch = 1;
  coin->Play();
  coin->Pause();
  // A full second is longer than the clip, so UnPause can find it playing only if the pause kept
  // its position.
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
  EXPECT_TRUE(music->clip->streamed());
  music->object().SetActive(false);
  EXPECT_FALSE(music->isPlaying()) << "a disabled source is silent";
}

// An advert and a hidden window each hold every voice; sound resumes only when neither does.
TEST(Audio, HeldSoundStandsStillUntilEveryHoldIsLifted) {
  AudioDevice::UseNullDeviceForTesting();
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kScene));
  auto* coin = w.Get<AudioSource>("Coin");
  auto* music = w.Get<AudioSource>("Music");
  w.StepSeconds(1);
  float at = music->time();
  AudioDevice::SetHeld(AudioHold::Advert, true);
  AudioDevice::SetHeld(AudioHold::Hidden, true);
  w.StepSeconds(2);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->time(), at);
  // While sound is held, Start gives 0 instead of a voice, so the one-shot is dropped.
  EXPECT_EQ(AudioDevice::Get().Start(coin->clip.asset, 1, 1, false), 0) << "a one-shot of the held moment";
  // A Play during the hold is not saved up: once both holds are lifted the coin is silent, while
  // the music, playing beforehand, carries on.
  coin->Play();
  AudioDevice::SetHeld(AudioHold::Advert, false);
  w.StepSeconds(1);
  EXPECT_FALSE(music->isPlaying()) << "still hidden";
  AudioDevice::SetHeld(AudioHold::Hidden, false);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(coin->isPlaying());
  w.StepSeconds(0.5);
  // The three seconds stepped under a hold add nothing; only the last half second counts.
  EXPECT_NEAR(music->time(), at + 0.5f, 0.05f) << "resumed where it stood";
}

// Authored variation gives each one-shot its own pitch and volume within the bounds, from the
// source's own numbers (the game's seeded ones stay as they were).
TEST(Audio, OneShotsVaryWithinTheirBounds) {
  AudioDevice::UseNullDeviceForTesting();
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "Fx", "components": [{"type": "AudioSource",
    "clip": "sounds/tap.ogg", "playOnAwake": false, "volume": 0.8, "pitchVariation": 0.05,
    "volumeVariation": 0.2}]}]})"));
  auto* fx = w.Get<AudioSource>("Fx");
  Random::InitState(1);
  float seeded = Random::value();
  // Seeding again makes the next draw equal `seeded`, provided that no one-shot takes a number
  // from the game's generator in between.
  Random::InitState(1);
  // The last of the 40 plays asks for pitch 2, so the loop below leaves it out and it is checked
  // on its own.
  for (int i = 0; i < 40; ++i) fx->PlayOneShot(fx->clip.asset, 1, i == 39 ? 2 : 1);
  EXPECT_EQ(Random::value(), seeded);
  float lowPitch = 2, highPitch = 0;
  for (size_t i = 0; i + 1 < fx->oneShotsPlayed().size(); ++i) {
    const auto& s = fx->oneShotsPlayed()[i];
    EXPECT_GE(s.pitch, 0.95f);
    EXPECT_LE(s.pitch, 1.05f);
    // Volume variation only lowers: 0.8 with a variation of 0.2 gives 0.64 to 0.8. The small slack
    // absorbs float rounding.
    EXPECT_GE(s.volume, 0.8f * 0.8f - 1e-6f);
    EXPECT_LE(s.volume, 0.8f);
    lowPitch = std::min(lowPitch, s.pitch);
    highPitch = std::max(highPitch, s.pitch);
  }
  EXPECT_GT(highPitch - lowPitch, 0.03f) << "the plays differ";
  // The 0.05 variation scales the requested pitch, so 2 may come out between 1.9 and 2.1.
  EXPECT_NEAR(fx->oneShotsPlayed().back().pitch, 2, 0.1f) << "the caller's pitch on top";
}

TEST(Audio, AMissingClipIsReportedAndPlaysSilence) {
  AudioDevice::UseNullDeviceForTesting();
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "Horn", "components": [
    {"type": "AudioSource", "clip": "sounds/nope.wav"}]}]})"));
  EXPECT_TRUE(w.Logged("sounds/nope.wav"));
  EXPECT_TRUE(w.Logged("Horn"));
  // The clip reference is still set after the failed load, so code that reads it does not meet a
  // null.
  EXPECT_TRUE(w.Get<AudioSource>("Horn")->clip);
}

}  // namespace
}  // namespace ampere::testing
