// Ogg Vorbis clips: short ones decoded whole, long ones kept compressed for streaming.
#include <algorithm>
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

// What the pages say without decoding any sound: the identification header's channels and
// rate, and the length (the last page's granule position, the frames up to its end).
struct OggFacts {
  int channels = 0;
  int rate = 0;
  uint64_t frames = 0;
};

// The first three packets must be Vorbis' identification, comment and setup headers.
class HeaderPackets {
 public:
  // Takes one page's segments; false once a header is wrong.
  bool Add(const uint8_t* lacing, size_t segments, const uint8_t* body, OggFacts& facts) {
    for (size_t i = 0; i < segments && seen_ < 3; ++i) {
      size_t take = std::min<size_t>(lacing[i], kKeep - std::min(kKeep, packet_.size()));
      packet_.insert(packet_.end(), body, body + take);
      body += lacing[i];
      if (lacing[i] == 255) continue;  // the packet goes on
      if (!Check(facts)) return false;
      packet_.clear();
      ++seen_;
    }
    return true;
  }
  bool complete() const { return seen_ == 3; }

 private:
  static constexpr size_t kKeep = 16;  // what is read of a packet: its type and the ident fields
  bool Check(OggFacts& facts) const {
    const uint8_t type = static_cast<uint8_t>(1 + 2 * seen_);  // 1, 3, 5
    if (packet_.size() < 7 || packet_[0] != type || std::memcmp(&packet_[1], "vorbis", 6) != 0) return false;
    if (seen_ > 0) return true;
    if (packet_.size() < 16) return false;
    const uint8_t* p = packet_.data();
    uint32_t version = p[7] | (p[8] << 8) | (p[9] << 16) | (static_cast<uint32_t>(p[10]) << 24);
    uint32_t rate = p[12] | (p[13] << 8) | (p[14] << 16) | (static_cast<uint32_t>(p[15]) << 24);
    facts.channels = p[11];
    facts.rate = rate <= 1'000'000 ? static_cast<int>(rate) : 0;
    return version == 0;
  }
  std::vector<uint8_t> packet_;
  int seen_ = 0;
};

// A cut file still opens and plays its first part: the pages must run to the file's end, the
// last one marked last, and each must match its checksum (a damaged byte anywhere shows here,
// without decoding the sound). The headers and the length come from the same walk, so loading
// a clip decodes nothing.
std::string ReadPages(const std::vector<uint8_t>& b, OggFacts& facts) {
  constexpr size_t kHeader = 27;
  const std::string notOgg = "not a whole Ogg file (cut short, or not Ogg)";
  const std::string notVorbis = "not an Ogg Vorbis file (mono or stereo)";
  HeaderPackets headers;
  size_t at = 0;
  bool last = false;
  uint64_t granule = 0;
  while (at < b.size()) {
    if (b.size() - at < kHeader || std::memcmp(&b[at], "OggS", 4) != 0 || b[at + 4] != 0) return notOgg;
    size_t segments = b[at + 26];
    if (b.size() - at - kHeader < segments) return notOgg;
    size_t size = kHeader + segments;
    for (size_t i = 0; i < segments; ++i) size += b[at + kHeader + i];
    if (size > b.size() - at) return notOgg;
    uint32_t stored =
        b[at + 22] | (b[at + 23] << 8) | (b[at + 24] << 16) | (static_cast<uint32_t>(b[at + 25]) << 24);
    if (PageCrc(&b[at], size) != stored)
      return "damaged: a page at byte " + std::to_string(at) + " fails its checksum";
    if (!headers.complete() && !headers.Add(&b[at + kHeader], segments, &b[at + kHeader + segments], facts))
      return notVorbis;
    granule = 0;
    for (int k = 7; k >= 0; --k) granule = (granule << 8) | b[at + 6 + k];
    last = (b[at + 5] & 4) != 0;
    at += size;
  }
  if (!last) return notOgg;
  if (!headers.complete() || facts.channels < 1 || facts.channels > 2 || facts.rate <= 0) return notVorbis;
  // A granule of -1 (no packet ends on the page) or beyond any real clip: no length to trust.
  if (granule == 0 || granule >= (uint64_t{1} << 40)) return notVorbis;
  facts.frames = granule;
  return "";
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::vector<uint8_t> bytes, std::string& error) {
  OggFacts facts;
  if (std::string fault = ReadPages(bytes, facts); !fault.empty()) {
    error = fault;
    return nullptr;
  }
  auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  auto clip = std::make_shared<AudioClip>();
  clip->channels = facts.channels;
  clip->sampleRate = facts.rate;
  auto frames = static_cast<size_t>(facts.frames);
  if (static_cast<float>(frames) >= kStreamSeconds * static_cast<float>(facts.rate)) {
    clip->encoded = std::move(encoded);
    clip->streamFrames = frames;
    return clip;
  }
  clip->undecoded_ = std::move(encoded);
  clip->undecodedFrames_ = frames;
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
