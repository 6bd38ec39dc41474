// Ogg Vorbis clips: short ones decoded whole, long ones kept compressed for streaming.
#include <array>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/log.h"

namespace ampere {

namespace {
// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, over the page with its
// checksum field read as zero. Eight bytes a step through eight tables: every page of the music
// is checked at load (a byte at a time took about 4% of a start to level 1).
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
const CrcTables& PageCrcTables() {
  static const CrcTables tables = [] {
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[0][i] = r;
    }
    for (size_t k = 1; k < 8; ++k)
      for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    return t;
  }();
  return tables;
}

uint32_t CrcUpdate(uint32_t crc, const uint8_t* p, size_t n) {
  const CrcTables& t = PageCrcTables();
  for (; n >= 8; p += 8, n -= 8) {
    uint32_t hi = crc ^ ((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
    crc = t[7][hi >> 24] ^ t[6][(hi >> 16) & 0xFF] ^ t[5][(hi >> 8) & 0xFF] ^ t[4][hi & 0xFF] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; n > 0; ++p, --n) crc = (crc << 8) ^ t[0][((crc >> 24) ^ *p) & 0xFF];
  return crc;
}

uint32_t PageCrc(const uint8_t* page, size_t size) {
  static const uint8_t kZeros[4] = {};
  uint32_t crc = CrcUpdate(0, page, 22);
  crc = CrcUpdate(crc, kZeros, 4);
  return CrcUpdate(crc, page + 26, size - 26);
}

// A cut file still opens and plays its first part: the pages must run to the file's end, the
// last one marked last, and each must match its checksum (a damaged byte anywhere shows here,
// without decoding the sound).
std::string PageFault(const std::vector<uint8_t>& b) {
  constexpr size_t kHeader = 27;
  size_t at = 0;
  bool last = false;
  while (at < b.size()) {
    if (b.size() - at < kHeader || std::memcmp(&b[at], "OggS", 4) != 0 || b[at + 4] != 0)
      return "not a whole Ogg file (cut short, or not Ogg)";
    size_t segments = b[at + 26];
    if (b.size() - at - kHeader < segments) return "not a whole Ogg file (cut short, or not Ogg)";
    size_t size = kHeader + segments;
    for (size_t i = 0; i < segments; ++i) size += b[at + kHeader + i];
    if (size > b.size() - at) return "not a whole Ogg file (cut short, or not Ogg)";
    uint32_t stored =
        b[at + 22] | (b[at + 23] << 8) | (b[at + 24] << 16) | (static_cast<uint32_t>(b[at + 25]) << 24);
    if (PageCrc(&b[at], size) != stored)
      return "damaged: a page at byte " + std::to_string(at) + " fails its checksum";
    last = (b[at + 5] & 4) != 0;
    at += size;
  }
  return last ? "" : "not a whole Ogg file (cut short, or not Ogg)";
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::vector<uint8_t> bytes, std::string& error) {
  if (std::string fault = PageFault(bytes); !fault.empty()) {
    error = fault;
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
  clip->undecoded_ = std::move(encoded);
  clip->undecodedFrames_ = stream->frames();
  return clip;
}

void AudioClip::Decode() {
  if (!undecoded_) return;
  auto stream = VorbisStream::Open(undecoded_);
  samples.assign(undecodedFrames_ * static_cast<size_t>(channels), 0);
  size_t got = stream ? stream->Read(samples.data(), undecodedFrames_, false) : 0;
  if (got != undecodedFrames_)
    Log::Error("audio clip \"" + name + "\": damaged: " + std::to_string(got) + " of " +
               std::to_string(undecodedFrames_) + " frames decode; it plays silent");
  if (got != undecodedFrames_) std::fill(samples.begin(), samples.end(), 0);
  undecoded_.reset();
}

}  // namespace ampere
