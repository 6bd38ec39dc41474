#pragma once
// A sound source on an object: its clip, volume, pitch, loop and mute, played when asked (or
// when it becomes enabled, with playOnAwake); one-shots play beside it at their own volume.
#include <random>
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
  // Each one-shot's pitch drifts by up to this fraction either way and its volume drops by up to
  // this one, so the tenth knock does not sound like a copy of the first.
  float pitchVariation = 0;
  float volumeVariation = 0;

  void Play();
  // `pitchScale` multiplies the source's pitch for this play only (a little variety in repeats).
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1, float pitchScale = 1);
  void PlayOneShot() { PlayOneShot(clip.asset); }
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  float time() const;
  void SetClip(std::shared_ptr<AudioClip> c);
  // The one-shots played, oldest first, with the volume and pitch each got (what a player
  // heard; tests read it).
  struct PlayedShot {
    std::shared_ptr<AudioClip> clip;
    float volume, pitch;
  };
  const std::vector<PlayedShot>& oneShotsPlayed() const { return played_; }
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
  struct OneShot {
    int voice;
    float volumeScale, pitchScale;
  };
  std::vector<OneShot> oneShots_;
  std::vector<PlayedShot> played_;
  bool registered_ = false;
  bool everLive_ = false;               // a source first live while everything is muted starts muted
  std::minstd_rand variety_{20270101};  // its own, so sounds never shift the game's random numbers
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
