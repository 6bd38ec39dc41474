// Sounds, pictures and fonts cut short, damaged or replaced by noise: each is an error naming
// the file, never a half-read asset.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "tests/support/test_world.h"

namespace ampere {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged on every platform. A file that can't be opened gives an
// empty string, which the size check in the test catches.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(BrokenMedia, CutDamagedAndRandomFilesAreErrors) {
  const fs::path assets = AMPERE_DEFAULT_ASSET_DIR;
  testing::TempDir dir;
  struct Kind {
    fs::path shipped;
    std::function<bool(const fs::path&, std::string&)> load;
  } kinds[] = {
      {assets / "sounds/coin.ogg",
       [](const fs::path& f, std::string& e) {
         return AudioClip::LoadAsset(f, f.filename().string(), e) != nullptr;
       }},
      {assets / "sounds/music_calm.ogg",  // streamed: checked when loaded, not when it plays
       [](const fs::path& f, std::string& e) {
         return AudioClip::LoadAsset(f, f.filename().string(), e) != nullptr;
       }},
      {assets / "textures/screen_idle.png",
       [](const fs::path& f, std::string& e) {
         return Texture::LoadAsset(f, f.filename().string(), e) != nullptr;
       }},
      {assets / "fonts/DejaVuSans-Bold.ttf",
       [](const fs::path& f, std::string& e) { return Font::FromFile(f, e) != nullptr; }},
  };
  std::mt19937 rng(7);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.shipped.string());
    std::string whole = ReadAll(k.shipped), error;
    ASSERT_GT(whole.size(), 200u);
    ASSERT_TRUE(k.load(k.shipped, error)) << error;
    std::string damaged = whole;
    damaged[damaged.size() / 2] ^= 0x55;
    std::string noise(whole.size(), '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::string header = whole.substr(0, 16) + noise.substr(16);
    struct Bad {
      const char* what;
      std::string bytes;
    } bads[] = {{"cut in half", whole.substr(0, whole.size() / 2)},
                {"cut by four bytes", whole.substr(0, whole.size() - 4)},
                {"noise", noise},
                {"a good header over noise", header}};
    for (const Bad& b : bads) {
      SCOPED_TRACE(b.what);
      fs::path file = dir.path() / ("bad" + k.shipped.extension().string());
      std::ofstream(file, std::ios::binary) << b.bytes;
      error.clear();
      EXPECT_FALSE(k.load(file, error));
      EXPECT_FALSE(error.empty());
    }
    if (k.shipped.extension() != ".ttf") {  // a flipped bit in the middle fails its checksum
      fs::path file = dir.path() / ("flipped" + k.shipped.extension().string());
      std::ofstream(file, std::ios::binary) << damaged;
      EXPECT_FALSE(k.load(file, error));
      EXPECT_NE(error.find("checksum"), std::string::npos) << error;
    }
  }
}

// A short effect is decoded when first played, to the length its header promised.
TEST(BrokenMedia, AShortEffectIsDecodedWhenFirstPlayed) {
  const fs::path coin = fs::path(AMPERE_DEFAULT_ASSET_DIR) / "sounds/coin.ogg";
  std::string error;
  auto clip = AudioClip::LoadAsset(coin, "sounds/coin.ogg", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_TRUE(clip->samples.empty());
  size_t frames = clip->frames();
  EXPECT_GT(frames, 1000u);
  clip->Decode();
  EXPECT_EQ(clip->samples.size(), frames * static_cast<size_t>(clip->channels));
  EXPECT_EQ(clip->frames(), frames);
  EXPECT_TRUE(std::any_of(clip->samples.begin(), clip->samples.end(), [](int16_t v) { return v != 0; }));
}

// A PNG whose chunks all pass their checksums but whose picture data cannot be inflated loads
// (its size is known) and is decoded only when drawn: then it is an error naming the file, and
// the texture shows magenta instead of leftover memory.
TEST(BrokenMedia, PictureDataThatCannotBeDecodedIsAnErrorWhenDrawn) {
  std::string png = ReadAll(fs::path(AMPERE_DEFAULT_ASSET_DIR) / "textures/screen_idle.png");
  size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
  };
  uint32_t length = be32(idat - 4);
  ASSERT_GT(length, 16u);
  for (size_t i = idat + 4 + 2; i < idat + 4 + length; ++i)
    png[i] = static_cast<char>(0xFF);  // past the zlib header
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = idat; i < idat + 4 + length; ++i) {
    crc ^= uint8_t(png[i]);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int k = 0; k < 4; ++k) png[idat + 4 + length + k] = static_cast<char>(crc >> (24 - 8 * k));

  testing::TempDir dir;
  fs::path file = dir.path() / "undecodable.png";
  std::ofstream(file, std::ios::binary) << png;
  std::string error;
  Log::ClearHistory();
  auto t = Texture::LoadAsset(file, "textures/undecodable.png", error);
  ASSERT_TRUE(t) << error;
  ASSERT_GT(t->width(), 0);
  const auto& px = t->pixels();
  ASSERT_EQ(px.size(), static_cast<size_t>(t->width()) * t->height() * 4);
  EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.begin() + 4)), (std::vector<uint8_t>{255, 0, 255, 255}));
  bool named = false;
  for (auto& line : Log::History()) named |= line.text.find("textures/undecodable.png") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace ampere
