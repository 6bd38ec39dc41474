#pragma once
// Sound clips decoded to 16-bit PCM: WAV (PCM 8/16-bit) and Ogg Vorbis files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/serialize/stand_in_asset.h"

namespace ampere {

class AudioClip {
 public:
  std::string name;
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // interleaved
  float length() const {
    return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (channels * sampleRate) : 0;
  }
  uint64_t id() const { return id_; }

  AudioClip();
  static std::shared_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, std::string& error);
  static std::shared_ptr<AudioClip> LoadAsset(const std::filesystem::path& file, const std::string& path,
                                              std::string& error);
  static constexpr const char* kAssetKind = "audio clip";
  static std::shared_ptr<AudioClip> StandIn();  // a tenth of a second of silence

 private:
  uint64_t id_;
};

template <>
struct Codec<AssetRef<AudioClip>> : StandInAssetCodec<AudioClip> {};

}  // namespace ampere
