#pragma once
// A sound source on an object: its clip, volume, pitch, loop and mute, played when asked (or
// when it becomes enabled, with playOnAwake); one-shots play beside it at their own volume.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/system.h"

namespace ampere {

class AudioSource : public Component {
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  void Play();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  void PlayOneShot() { PlayOneShot(clip.asset); }
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  float time() const;
  void SetClip(std::shared_ptr<AudioClip> c);
  // The clips played as one-shots, oldest first (what a player heard; tests read it).
  const std::vector<std::shared_ptr<AudioClip>>& oneShotsPlayed() const { return played_; }
  // Sends volume, pitch, loop and mute to the playing voices (the engine does it every frame).
  void Refresh();

  static void Describe(TypeBuilder<AudioSource>& t) {
    t.Op("Play", &AudioSource::Play).Op("Stop", &AudioSource::Stop).Op("Pause", &AudioSource::Pause);
  }
  void Visit(Fields& f) override;

 protected:
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override;

 private:
  float Gain(float scale = 1) const { return mute ? 0 : volume * scale; }
  int voice_ = 0;
  bool paused_ = false;
  std::vector<std::pair<int, float>> oneShots_;  // voice, volume scale
  std::vector<std::shared_ptr<AudioClip>> played_;
  bool registered_ = false;
  bool everLive_ = false;  // a source first live while everything is muted starts muted
  friend class AudioSources;
};

// Keeps the sources' voices in step with their settings and runs the null device's clock.
class AudioSources : public System {
 public:
  explicit AudioSources(World& world) : System({Phase::AfterUpdate}), world_(world) {}
  void Run(Phase, float dt) override;
  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  // Mutes (or unmutes) every source of every loaded scene, inactive ones included; while muted,
  // sources that come to life for the first time start muted too, so no later effect sounds.
  void SetAllMuted(bool muted);
  bool allMuted() const { return allMuted_; }

 private:
  World& world_;
  std::vector<AudioSource*> live_;
  bool allMuted_ = false;
};

}  // namespace ampere
