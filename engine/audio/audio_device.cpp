#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/app/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/quiet_sound_libraries.h"
#include "engine/core/log.h"

namespace ampere {

namespace {

class NullDevice : public AudioDevice {
 public:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float pitch = 1, time = 0;
    bool loop = false, paused = false;
  };
  int Start(const std::shared_ptr<AudioClip>& clip, float, float pitch, bool loop) override {
    if (!clip) return 0;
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
    return it != voices_.end() && !it->second.paused;
  }
  float Time(int v) override {
    auto it = voices_.find(v);
    return it == voices_.end() ? 0 : it->second.time;
  }
  void Update(float dt) override {
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voice& v = it->second;
      if (!v.paused) v.time += dt * std::max(0.0f, v.pitch);
      float len = v.clip->length();
      if (v.loop && len > 0) v.time = std::fmod(v.time, len);
      if (!v.loop && v.time >= len)
        it = voices_.erase(it);
      else
        ++it;
    }
  }
  bool real() const override { return false; }

 private:
  std::map<int, Voice> voices_;
  int next_ = 1;
};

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
    for (auto& [v, s] : sources_) alDeleteSources(1, &s);
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  int Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) override {
    if (!clip || clip->samples.empty()) return 0;
    Reap();
    auto& b = buffers_[clip->id()];
    if (!b.buffer) {
      alGenBuffers(1, &b.buffer);
      alBufferData(b.buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                   clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                   clip->sampleRate);
      b.clip = clip;
    }
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(b.buffer));
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    sources_[next_] = s;
    Set(next_, volume, pitch, loop);
    alSourcePlay(s);
    return next_++;
  }
  void Stop(int v) override {
    if (auto it = sources_.find(v); it != sources_.end()) {
      alSourceStop(it->second);
      alDeleteSources(1, &it->second);
      sources_.erase(it);
    }
  }
  void Pause(int v, bool paused) override {
    if (auto it = sources_.find(v); it != sources_.end())
      paused ? alSourcePause(it->second) : alSourcePlay(it->second);
  }
  void Set(int v, float volume, float pitch, bool loop) override {
    if (auto it = sources_.find(v); it != sources_.end()) {
      alSourcef(it->second, AL_GAIN, std::max(0.0f, volume));
      alSourcef(it->second, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
      alSourcei(it->second, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
  }
  bool Playing(int v) override {
    auto it = sources_.find(v);
    if (it == sources_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  float Time(int v) override {
    auto it = sources_.find(v);
    float t = 0;
    if (it != sources_.end()) alGetSourcef(it->second, AL_SEC_OFFSET, &t);
    return t;
  }
  bool real() const override { return true; }

 private:
  // Sources that finished are given back.
  void Reap() {
    for (auto it = sources_.begin(); it != sources_.end();) {
      ALint state = 0;
      alGetSourcei(it->second, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED) {
        alDeleteSources(1, &it->second);
        it = sources_.erase(it);
      } else {
        ++it;
      }
    }
  }
  struct Buffer {
    ALuint buffer = 0;
    std::shared_ptr<AudioClip> clip;
  };
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::map<uint64_t, Buffer> buffers_;
  std::map<int, ALuint> sources_;
  int next_ = 1;
};

std::unique_ptr<AudioDevice>& Slot() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}

}  // namespace

AudioDevice& AudioDevice::Get() {
  auto& d = Slot();
  if (!d) {
    if (!Application::isHeadless()) {
      d = OpenAlDevice::Open();
      if (!d) Log::Info("no sound device: the game runs without sound");
    }
    if (!d) d = std::make_unique<NullDevice>();
  }
  return *d;
}

AudioDevice* AudioDevice::IfOpen() { return Slot().get(); }

void AudioDevice::UseNullDeviceForTesting() { Slot() = std::make_unique<NullDevice>(); }

}  // namespace ampere
