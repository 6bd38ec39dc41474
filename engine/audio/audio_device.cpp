/*
 * Plays clips as numbered voices, either through OpenAL or on a silent device that just keeps
 * their time. Get opens the device on first use and falls back to the silent one. Start hands out
 * a voice number for the other calls, or 0 when nothing was started; a number whose voice is gone
 * is ignored. Streamed clips play from a short queue that Update must keep refilling. Reasons to
 * hold the sound are kept outside the device, so a hold set before it opens still applies.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "engine/app/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/quiet_sound_libraries.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace ampere {

namespace {

// Moves each voice's clock on in Update and drops a one-time voice when it reaches the clip's
// length, so code that waits for a sound to end works without sound hardware.
class NullDevice : public AudioDevice {
 public:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float pitch = 1, time = 0;
    bool loop = false, paused = false;
  };
  int Start(const std::shared_ptr<AudioClip>& clip, float, float pitch, bool loop) override {
    // During a hold a one-time sound is dropped, while a loop is accepted and starts to advance
    // when the hold ends.
    if (!clip || (held_ && !loop)) return 0;
    voices_[next_] = {clip, pitch, 0, loop, false};
    return next_++;
  }
  void Stop(int v) override { voices_.erase(v); }
  void Pause(int v, bool paused) override {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.paused = paused;
  }
  void Set(int v, float, float pitch, bool loop) override {
    if (auto it = voices_.find(v); it != voices_.end()) it->second.pitch = pitch, it->second.loop = loop;
  }
  bool Playing(int v) override {
    auto it = voices_.find(v);
    return it != voices_.end() && !it->second.paused && !held_;
  }
  float Time(int v) override {
    auto it = voices_.find(v);
    return it == voices_.end() ? 0 : it->second.time;
  }
  void Update(float dt) override {
    if (held_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voice& v = it->second;
      // A negative pitch counts as 0, so time never runs backwards. At pitch 1.5 a step of 0.02 s
      // adds 0.03 s.
      if (!v.paused) v.time += dt * std::max(0.0f, v.pitch);
      float len = v.clip->length();
      // Keeps the overshoot: 2.05 s into a 2 s loop becomes 0.05 s. The length check avoids a
      // remainder by zero.
      if (v.loop && len > 0) v.time = std::fmod(v.time, len);
      if (!v.loop && v.time >= len)
        it = voices_.erase(it);
      else
        ++it;
    }
  }
  bool real() const override { return false; }

 protected:
  void Hold(bool on) override { held_ = on; }

 private:
  std::map<int, Voice> voices_;
  int next_ = 1;
  bool held_ = false;
};

// A streamed voice's decoder and the buffers it cycles through the source's queue.
struct Stream {
  static constexpr int kBuffers = 6;
  static constexpr size_t kFrames = 8192;  // per buffer: 6 of them last 1.5 s at 32 kHz
  std::unique_ptr<VorbisStream> decoder;
  ALuint buffers[kBuffers] = {};
  // Kept in step with the source's queue, so an empty list means nothing is queued.
  std::deque<size_t> starts;  // the clip frame each queued buffer starts at
  // Read when the next piece is decoded, so a change does not affect buffers already queued.
  bool loop = false;
  bool ended = false;  // the decoder has given everything (a one-time play)
};

// Gives each voice its own OpenAL source. Voices of a fully decoded clip share one buffer, while a
// streamed voice owns its decoder and buffers.
class OpenAlDevice : public AudioDevice {
 public:
  static std::unique_ptr<OpenAlDevice> Open() {
    QuietSoundLibraries();
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return nullptr;
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
      if (ctx) alcDestroyContext(ctx);
      alcCloseDevice(dev);
      return nullptr;
    }
    auto d = std::make_unique<OpenAlDevice>();
    d->device_ = dev;
    d->context_ = ctx;
    return d;
  }
  ~OpenAlDevice() override {
    while (!voices_.empty()) Stop(voices_.begin()->first);
    // After the sources are gone, because OpenAL refuses to delete a buffer that a source still
    // uses; the context must outlive both.
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  int Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) override {
    if (!clip || clip->empty() || (held_ && !loop)) return 0;
    // Finished voices still own a source, and sources are limited, so they are given back before
    // another is asked for.
    Reap();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Relative to the listener, so a source left at its default position is heard without distance
    // or direction.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    Voice& v = voices_[next_];
    v.source = s;
    if (clip->streamed()) {
      if (!StartStream(v, *clip, loop)) {
        // Removes the half-made voice and its source. The number was not handed out, so the next
        // Start uses it.
        Stop(next_);
        return 0;
      }
    } else {
      alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
    }
    // Has to follow StartStream: Set looks at the voice's stream to decide whether the decoder or
    // the source does the looping.
    Set(next_, volume, pitch, loop);
    // A loop started during a hold waits here until Hold(false) plays it.
    if (held_)
      held_voices_.insert(next_);
    else
      alSourcePlay(s);
    return next_++;
  }
  void Stop(int v) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    ALuint s = it->second.source;
    alSourceStop(s);
    // Clearing the buffer of a stopped source releases its whole queue; without this the stream's
    // buffers could not be deleted below.
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
    if (auto& stream = it->second.stream) alDeleteBuffers(Stream::kBuffers, stream->buffers);
    voices_.erase(it);
    held_voices_.erase(v);
  }
  void Pause(int v, bool paused) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    it->second.paused = paused;
    if (paused) {
      // The caller's pause outlasts the hold, so the end of the hold must not start this voice.
      held_voices_.erase(v);
      alSourcePause(it->second.source);
    } else if (held_) {
      held_voices_.insert(v);  // resumes with the rest
    } else {
      alSourcePlay(it->second.source);
    }
  }
  void Set(int v, float volume, float pitch, bool loop) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    ALuint s = it->second.source;
    alSourcef(s, AL_GAIN, std::max(0.0f, volume));
    // OpenAL needs a pitch above zero, so a pitch of 0 plays at a hundredth of the speed instead
    // of stopping.
    alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
    // A stream loops in its decoder: a looping queue would replay the same second.
    if (it->second.stream)
      it->second.stream->loop = loop;
    else
      alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  bool Playing(int v) override {
    auto it = voices_.find(v);
    // A stream whose queue ran dry reads as not playing until Update starts it again.
    return it != voices_.end() && State(it->second.source) == AL_PLAYING;
  }
  float Time(int v) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return 0;
    const Voice& voice = it->second;
    if (!voice.stream) {
      float t = 0;
      alGetSourcef(voice.source, AL_SEC_OFFSET, &t);
      return t;
    }
    const Stream& s = *voice.stream;
    if (s.starts.empty()) return 0;
    ALint offset = 0;
    alGetSourcei(voice.source, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the start of the first buffer still queued. In a looping clip of
    // 100000 frames, a front buffer that starts at 98304 with an offset of 3000 gives 101304,
    // which wraps to frame 1304.
    size_t frame = (s.starts.front() + static_cast<size_t>(std::max(0, offset))) % s.decoder->frames();
    return static_cast<float>(frame) / static_cast<float>(s.decoder->sampleRate());
  }
  void Update(float) override {
    for (auto& [id, v] : voices_) {
      if (!v.stream) continue;
      Stream& s = *v.stream;
      ALint processed = 0;
      alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
      // Buffers come back in the order they were queued, so dropping the first start matches each
      // one. After a one-time stream has ended, Queue leaves the buffer out and the queue runs
      // empty.
      while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.source, 1, &b);
        if (!s.starts.empty()) s.starts.pop_front();
        Queue(v, b);
      }
      // A long frame (a scene loading) can drain the queue: the source stops and is played again.
      if (!s.starts.empty() && !v.paused && !held_ && State(v.source) == AL_STOPPED) alSourcePlay(v.source);
    }
  }
  bool real() const override { return true; }

 protected:
  void Hold(bool on) override {
    held_ = on;
    if (on) {
      for (auto& [id, v] : voices_) {
        ALint state = State(v.source);
        // A stream that ran dry reads as stopped though it has more to play, so it is noted for
        // replay with the others.
        bool starved = v.stream && !v.stream->starts.empty() && state == AL_STOPPED && !v.paused;
        if (state == AL_PLAYING || state == AL_INITIAL || starved) {
          alSourcePause(v.source);
          held_voices_.insert(id);
        }
      }
    } else {
      for (int id : held_voices_)
        if (auto it = voices_.find(id); it != voices_.end()) alSourcePlay(it->second.source);
      held_voices_.clear();
    }
  }

 private:
  struct Voice {
    ALuint source = 0;
    std::unique_ptr<Stream> stream;
    // Set by Pause alone; voices stopped by a hold are tracked in held_voices_, so the two can
    // overlap.
    bool paused = false;
  };
  struct Buffer {
    ALuint buffer = 0;
    std::shared_ptr<AudioClip> clip;
  };

  static ALint State(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }
  // Uploads a clip on its first play and keeps the buffer until the device closes, so later plays
  // reuse it.
  ALuint BufferOf(const std::shared_ptr<AudioClip>& clip) {
    auto& b = buffers_[clip->id()];
    if (!b.buffer) {
      // A short Ogg clip has no samples before this call, so it must come before the upload.
      clip->Decode();
      alGenBuffers(1, &b.buffer);
      alBufferData(b.buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                   clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                   clip->sampleRate);
      b.clip = clip;
    }
    return b.buffer;
  }
  bool StartStream(Voice& v, const AudioClip& clip, bool loop) {
    auto stream = std::make_unique<Stream>();
    stream->decoder = VorbisStream::Open(clip.encoded);
    if (!stream->decoder) {
      // Its pages were whole at load; only its Vorbis setup can fail here.
      Log::Error("audio clip \"" + clip.name + "\": damaged: it does not decode; it plays silent");
      return false;
    }
    stream->loop = loop;
    alGenBuffers(Stream::kBuffers, stream->buffers);
    // Returns before the voice owns the stream, so Stop does not try to delete buffers that were
    // not made.
    if (alGetError() != AL_NO_ERROR) return false;
    v.stream = std::move(stream);
    for (ALuint b : v.stream->buffers) Queue(v, b);
    // False when the first read gave nothing, which makes Start give up the voice.
    return !v.stream->starts.empty();
  }
  // Decodes the next piece into `buffer` and queues it, unless a one-time play has ended.
  void Queue(Voice& v, ALuint buffer) {
    Stream& s = *v.stream;
    if (s.ended) return;
    int channels = s.decoder->channels();
    scratch_.resize(Stream::kFrames * static_cast<size_t>(channels));
    // Taken before Read moves the decoder on; Time needs the frame where this buffer begins.
    size_t from = s.decoder->position();
    size_t got = s.decoder->Read(scratch_.data(), Stream::kFrames, s.loop);
    if (got == 0) {
      s.ended = true;
      return;
    }
    // The last piece of a one-time play can be short, so the size comes from the frames read, not
    // from kFrames.
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                 static_cast<ALsizei>(got * static_cast<size_t>(channels) * sizeof(int16_t)),
                 s.decoder->sampleRate());
    alSourceQueueBuffers(v.source, 1, &buffer);
    s.starts.push_back(from);
  }
  // Voices that finished are given back; a stream only once its decoder has ended.
  void Reap() {
    for (auto it = voices_.begin(); it != voices_.end();) {
      const Voice& v = it->second;
      bool done = State(v.source) == AL_STOPPED && !v.paused && (!v.stream || v.stream->ended) &&
                  !held_voices_.count(it->first);
      int id = it->first;
      // Moves on first, because Stop erases the entry; erasing from a map leaves other iterators
      // valid.
      ++it;
      if (done) Stop(id);
    }
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::map<uint64_t, Buffer> buffers_;
  std::map<int, Voice> voices_;
  std::set<int> held_voices_;  // paused by a hold, played again when it ends
  // One scratch buffer serves the streams in turn, since alBufferData copies the samples out.
  std::vector<int16_t> scratch_;
  bool held_ = false;
  int next_ = 1;
};

std::unique_ptr<AudioDevice>& Slot() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}

// One bit per reason, kept apart from the device so that a hold can be recorded while none is
// open.
unsigned& HeldReasons() {
  static unsigned reasons = 0;
  return reasons;
}

}  // namespace

// Tells the device only when the first reason appears or the last one goes. With two reasons set,
// clearing one leaves the sound held.
void AudioDevice::SetHeld(AudioHold reason, bool on) {
  unsigned& reasons = HeldReasons();
  bool was = reasons != 0;
  if (on)
    reasons |= static_cast<unsigned>(reason);
  else
    reasons &= ~static_cast<unsigned>(reason);
  if (was != (reasons != 0))
    if (AudioDevice* d = IfOpen()) d->Hold(reasons != 0);
}

bool AudioDevice::held() { return HeldReasons() != 0; }

AudioDevice& AudioDevice::Get() {
  auto& d = Slot();
  if (!d) {
    if (!Application::isHeadless()) {
      d = OpenAlDevice::Open();
      if (!d) Log::Info("no sound device: the game runs without sound");
    }
    if (!d) d = std::make_unique<NullDevice>();
    // A new device starts unheld, so a hold already in force is passed on before anyone can start
    // a voice.
    if (held()) d->Hold(true);
  }
  return *d;
}

// Unlike Get, this does not open a device and returns null when there is none.
AudioDevice* AudioDevice::IfOpen() { return Slot().get(); }

void AudioDevice::UseNullDeviceForTesting() {
  // Cleared along with the device, or a hold left by one test would refuse one-time sounds in the
  // next.
  HeldReasons() = 0;
  Slot() = std::make_unique<NullDevice>();
}

}  // namespace ampere

#ifdef __EMSCRIPTEN__
// The page calls this when it is hidden or shown again: its frames stop while hidden, so the
// game cannot see it happen.
extern "C" EMSCRIPTEN_KEEPALIVE void ampere_page_hidden(int hidden) {
  ampere::AudioDevice::SetHeld(ampere::AudioHold::Hidden, hidden != 0);
}
#endif
