// Ogg Vorbis clips: short ones decoded whole, long ones kept compressed for streaming.
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/audio/vorbis_stream.h"

namespace ampere {

namespace {
// A cut file still opens and plays its first part: the pages must run to the file's end, the
// last one marked last.
bool WholePages(const std::vector<uint8_t>& b) {
  constexpr size_t kHeader = 27;
  size_t at = 0;
  bool last = false;
  while (at < b.size()) {
    if (b.size() - at < kHeader || std::memcmp(&b[at], "OggS", 4) != 0 || b[at + 4] != 0) return false;
    size_t segments = b[at + 26];
    if (b.size() - at - kHeader < segments) return false;
    size_t size = kHeader + segments;
    for (size_t i = 0; i < segments; ++i) size += b[at + kHeader + i];
    if (size > b.size() - at) return false;
    last = (b[at + 5] & 4) != 0;
    at += size;
  }
  return last;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::vector<uint8_t> bytes, std::string& error) {
  if (!WholePages(bytes)) {
    error = "not a whole Ogg file (cut short, or not Ogg)";
    return nullptr;
  }
  auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  auto stream = VorbisStream::Open(encoded);
  if (!stream) {
    error = "not an Ogg Vorbis file (mono or stereo)";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->channels = stream->channels();
  clip->sampleRate = stream->sampleRate();
  if (static_cast<float>(stream->frames()) >= kStreamSeconds * static_cast<float>(stream->sampleRate())) {
    clip->encoded = std::move(encoded);
    clip->streamFrames = stream->frames();
    return clip;
  }
  clip->samples.resize(stream->frames() * static_cast<size_t>(clip->channels));
  size_t got = stream->Read(clip->samples.data(), stream->frames(), false);
  if (got != stream->frames()) {
    error = "damaged: " + std::to_string(got) + " of " + std::to_string(stream->frames()) + " frames decode";
    return nullptr;
  }
  return clip;
}

}  // namespace ampere
