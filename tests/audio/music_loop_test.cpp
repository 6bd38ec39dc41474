// The shipped music: loops of a minute or more that stream, and run from their last sample
// into their first without a click or a gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/vorbis_stream.h"

namespace ampere {
namespace {

double RmsDb(const std::vector<int16_t>& s, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return 10 * std::log10(std::max(sum / static_cast<double>(count), 1e-9) / (32768.0 * 32768.0));
}

TEST(MusicLoop, EachLoopStreamsAndItsSeamIsSmooth) {
  const std::filesystem::path assets = AMPERE_DEFAULT_ASSET_DIR;
  for (const char* name : {"sounds/music.ogg", "sounds/music_calm.ogg"}) {
    SCOPED_TRACE(name);
    std::string error;
    auto clip = AudioClip::LoadAsset(assets / name, name, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GE(clip->length(), 60.0f);
    EXPECT_TRUE(clip->streamed());
    EXPECT_TRUE(clip->samples.empty()) << "kept compressed, not decoded whole";

    auto stream = VorbisStream::Open(clip->encoded);
    ASSERT_TRUE(stream);
    const int ch = stream->channels();
    const size_t frames = stream->frames(), extra = static_cast<size_t>(stream->sampleRate()) / 4;
    // Twice round the seam through the looping read, as the player hears it.
    std::vector<int16_t> s((frames + extra) * ch);
    ASSERT_EQ(stream->Read(s.data(), frames + extra, true), frames + extra);
    EXPECT_TRUE(std::equal(s.begin(), s.begin() + static_cast<long>(extra * ch),
                           s.begin() + static_cast<long>(frames * ch)))
        << "the second time round starts as the first did";

    for (int c = 0; c < ch; ++c) {
      std::vector<int> steps;
      for (size_t i = 0; i + 1 < frames; ++i) steps.push_back(std::abs(s[(i + 1) * ch + c] - s[i * ch + c]));
      std::sort(steps.begin(), steps.end());
      int typical = steps[steps.size() * 99 / 100];
      int seam = std::abs(s[c] - s[(frames - 1) * ch + c]);
      EXPECT_LE(seam, typical) << "channel " << c << ": a click where the loop meets itself";
    }
    // No gap: the music is playing on both sides of the seam (the loops sit near -20 dBFS).
    EXPECT_GT(RmsDb(s, (frames - extra) * ch, extra * ch), -35);
    EXPECT_GT(RmsDb(s, 0, extra * ch), -35);
  }
}

}  // namespace
}  // namespace ampere
