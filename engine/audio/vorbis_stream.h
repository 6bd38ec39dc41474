#pragma once
// Decodes an Ogg Vorbis clip's bytes piece by piece: what a streamed clip plays from, so a
// minute of music stays a few hundred kilobytes in memory.
#include <cstdint>
#include <memory>
#include <vector>

struct stb_vorbis;

namespace ampere {

class AudioClip;

class VorbisStream {
 public:
  // Null when the bytes are not Ogg Vorbis.
  static std::unique_ptr<VorbisStream> Open(std::shared_ptr<const std::vector<uint8_t>> bytes);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  int channels() const { return channels_; }
  int sampleRate() const { return rate_; }
  size_t frames() const { return frames_; }
  // Fills `out` with up to `frames` interleaved frames; with `loop` it runs on from the start
  // at the end and always fills all of them. Returns the frames written (0 at the end).
  size_t Read(int16_t* out, size_t frames, bool loop);
  void Rewind();
  size_t position() const { return position_; }  // frames into the clip of the next Read

 private:
  VorbisStream() = default;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  stb_vorbis* vorbis_ = nullptr;
  int channels_ = 0;
  int rate_ = 0;
  size_t frames_ = 0;
  size_t position_ = 0;
};

}  // namespace ampere
