#pragma once
// Where sources play: OpenAL Soft in a window, or a null device (headless, or when no sound
// device opens) that still keeps time, so "is it playing" answers the same everywhere.
#include <memory>

namespace ampere {

class AudioClip;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A voice playing `clip`; 0 when it cannot play.
  virtual int Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice, bool paused) = 0;
  virtual void Set(int voice, float volume, float pitch, bool loop) = 0;
  virtual bool Playing(int voice) = 0;  // paused voices count as not playing
  virtual float Time(int voice) = 0;    // seconds into the clip
  // Advances the null device's clock (real seconds); the real device keeps its own.
  virtual void Update(float) {}
  virtual bool real() const = 0;

  // The process' device: OpenAL unless headless (or none opens).
  static AudioDevice& Get();
  // The device if something has played already (opening a real one takes a while).
  static AudioDevice* IfOpen();
  // Tests: a fresh null device.
  static void UseNullDeviceForTesting();
};

}  // namespace ampere
