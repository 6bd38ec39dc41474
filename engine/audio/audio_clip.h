#pragma once
// Sound clips: WAV (PCM 8/16-bit) and Ogg Vorbis files decoded to 16-bit PCM, except long Ogg
// clips (music), which keep their compressed bytes and are decoded while they play.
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
  std::vector<int16_t> samples;  // interleaved; empty when streamed, or until Decode()
  // A streamed clip's Ogg file, and its length in frames.
  std::shared_ptr<const std::vector<uint8_t>> encoded;
  size_t streamFrames = 0;
  bool streamed() const { return encoded != nullptr; }
  size_t frames() const {
    return streamed()     ? streamFrames
           : undecoded_   ? undecodedFrames_
           : channels > 0 ? samples.size() / channels
                          : 0;
  }
  // A short Ogg clip is decoded when first played, not when loaded: a start loads every effect
  // of a level, and a headless run plays none. Its pages' checksums were checked at load; a
  // file that still fails to decode is an error naming it, and plays as silence.
  void Decode();
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0; }
  bool empty() const { return frames() == 0; }
  // Ogg clips at least this long stream: decoded whole, a minute of music would take 10 MB.
  static constexpr float kStreamSeconds = 8;
  uint64_t id() const { return id_; }

  AudioClip();
  static std::shared_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, std::string& error);
  static std::shared_ptr<AudioClip> FromOgg(std::vector<uint8_t> bytes, std::string& error);
  static std::shared_ptr<AudioClip> LoadAsset(const std::filesystem::path& file, const std::string& path,
                                              std::string& error);
  static constexpr const char* kAssetKind = "audio clip";
  static std::shared_ptr<AudioClip> StandIn();  // a tenth of a second of silence

 private:
  uint64_t id_;
  std::shared_ptr<const std::vector<uint8_t>> undecoded_;
  size_t undecodedFrames_ = 0;
};

template <>
struct Codec<AssetRef<AudioClip>> : StandInAssetCodec<AudioClip> {};

}  // namespace ampere
