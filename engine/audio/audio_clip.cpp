/*
 * Turns sound files into clips that the audio device can play. LoadAsset reads the file, chooses
 * the decoder by extension and puts the asset path in front of a decoder's error. FromWav walks
 * the file's chunks, checks the format and converts the samples to 16 bits. Failure is a null
 * pointer with the reason in the error string.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cstring>

#include "engine/serialize/asset_file.h"

namespace ampere {

AudioClip::AudioClip() {
  // Atomic, so clips made on different threads get different ids; the OpenAL device finds a clip's
  // buffer by this id.
  static std::atomic<uint64_t> next{1};
  id_ = next++;
}

std::shared_ptr<AudioClip> AudioClip::StandIn() {
  static std::shared_ptr<AudioClip> silence = [] {
    auto c = std::make_shared<AudioClip>();
    c->name = "silence";
    c->samples.assign(4410, 0);
    return c;
  }();
  return silence;
}

namespace {
uint32_t U32(const uint8_t* p) {
  // Little-endian. The cast keeps a top byte of 128 or more from overflowing a signed int in the
  // shift.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& b, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return nullptr;
  }
  int channels = 0, rate = 0, bits = 0, format = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = U32(&b[at + 4]);
    // The loop condition keeps this subtraction from wrapping below zero.
    if (size > b.size() - at - 8) {
      // A cut file would play a click of half a sample, or nothing, with no word of why.
      error = "truncated: chunk \"" + std::string(reinterpret_cast<const char*>(&b[at]), 4) + "\" claims " +
              std::to_string(size) + " bytes, " + std::to_string(b.size() - at - 8) + " are there";
      return nullptr;
    }
    const uint8_t* body = &b[at + 8];
    // A shorter chunk is ignored, which leaves format at 0 and is refused below.
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      format = U16(body);
      channels = U16(body + 2);
      rate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      data = body;
      dataSize = size;
    }
    // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate <= 0 ||
      rate > 384000 || !data) {
    error = "unsupported WAV (only 8- or 16-bit PCM, mono or stereo)";
    return nullptr;
  }
  // A 16-bit stereo frame takes 4 bytes, so 10 bytes of data are refused.
  if (dataSize == 0 || dataSize % static_cast<size_t>(channels * bits / 8) != 0) {
    error = "no whole samples in the \"data\" chunk (" + std::to_string(dataSize) + " bytes)";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->channels = channels;
  clip->sampleRate = rate;
  if (bits == 16) {
    clip->samples.resize(dataSize / 2);
    for (size_t i = 0; i < clip->samples.size(); ++i)
      clip->samples[i] = static_cast<int16_t>(U16(data + 2 * i));
  } else {
    clip->samples.resize(dataSize);
    // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    for (size_t i = 0; i < dataSize; ++i) clip->samples[i] = static_cast<int16_t>((data[i] - 128) << 8);
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::filesystem::path& file, const std::string& path,
                                                std::string& error) {
  std::string read, why;
  if (!ReadAssetFile(file, read, why)) {
    error = "cannot open audio clip \"" + path + "\": " + why;
    return nullptr;
  }
  std::vector<uint8_t> bytes(read.begin(), read.end());
  auto clip = file.extension() == ".ogg" ? FromOgg(std::move(bytes), error) : FromWav(bytes, error);
  if (!clip) {
    error = "audio clip \"" + path + "\": " + error;
    return nullptr;
  }
  clip->name = path;
  return clip;
}

}  // namespace ampere
