#pragma once
// Where sources play: OpenAL Soft in a window, or a null device (headless, or when no sound
// device opens) that still keeps time, so "is it playing" answers the same everywhere.
#include <memory>

namespace ampere {

class AudioClip;

// Why every voice holds still for a while.
enum class AudioHold : unsigned { Hidden = 1, Advert = 2 };

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A voice playing `clip`; 0 when it cannot play. Streamed clips are decoded as they play.
  virtual int Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice, bool paused) = 0;
  virtual void Set(int voice, float volume, float pitch, bool loop) = 0;
  virtual bool Playing(int voice) = 0;  // paused and held voices count as not playing
  virtual float Time(int voice) = 0;    // seconds into the clip
  // Once a frame: runs the null device's clock (real seconds) and tops up the streams.
  virtual void Update(float) {}
  virtual bool real() const = 0;

  // While any reason holds, every voice holds still and resumes where it was after; a one-shot
  // asked for meanwhile is dropped (it belonged to that moment), a loop starts held. Applies to
  // the open device and to one opened later.
  static void SetHeld(AudioHold reason, bool on);
  static bool held();

  // The process' device: OpenAL unless headless (or none opens).
  static AudioDevice& Get();
  // The device if something has played already (opening a real one takes a while).
  static AudioDevice* IfOpen();
  // Tests: a fresh null device (no holds).
  static void UseNullDeviceForTesting();

 protected:
  virtual void Hold(bool on) = 0;
};

}  // namespace ampere
