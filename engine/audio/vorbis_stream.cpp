/*
 * Decodes a clip's compressed bytes through stb_vorbis, a block of 16-bit frames at a time. Open
 * hands out a stream only for mono or stereo sound with a known length, and Read moves position_
 * on until the end or a loop's Rewind.
 */
#include "engine/audio/vorbis_stream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <climits>

namespace ampere {

std::unique_ptr<VorbisStream> VorbisStream::Open(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(INT_MAX)) return nullptr;
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes->data(), static_cast<int>(bytes->size()), &error, nullptr);
  if (!v) return nullptr;
  std::unique_ptr<VorbisStream> s(new VorbisStream);
  // The decoder reads this memory in place, so the stream shares ownership of it until the
  // destructor has closed the decoder.
  s->bytes_ = std::move(bytes);
  s->vorbis_ = v;
  stb_vorbis_info info = stb_vorbis_get_info(v);
  s->channels_ = info.channels;
  s->rate_ = static_cast<int>(info.sample_rate);
  s->frames_ = stb_vorbis_stream_length_in_samples(v);
  // Returning here destroys the stream, which closes the decoder.
  if (s->channels_ < 1 || s->channels_ > 2 || s->rate_ <= 0 || s->frames_ == 0) return nullptr;
  return s;
}

VorbisStream::~VorbisStream() {
  if (vorbis_) stb_vorbis_close(vorbis_);
}

size_t VorbisStream::Read(int16_t* out, size_t frames, bool loop) {
  size_t done = 0;
  bool rewound = false;
  while (done < frames) {
    size_t want = frames - done;
    if (want > static_cast<size_t>(INT_MAX / channels_)) want = INT_MAX / channels_;
    // The size passed counts samples but the result counts frames: 512 stereo frames ask for 1024
    // shorts.
    int got = stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, out + done * channels_,
                                                       static_cast<int>(want * channels_));
    if (got > 0) {
      done += static_cast<size_t>(got);
      position_ += static_cast<size_t>(got);
      rewound = false;
      continue;
    }
    // At the end: a loop starts over (once per empty read, so a broken file cannot spin).
    if (!loop || rewound) break;
    Rewind();
    rewound = true;
  }
  return done;
}

void VorbisStream::Rewind() {
  stb_vorbis_seek_start(vorbis_);
  position_ = 0;
}

}  // namespace ampere
