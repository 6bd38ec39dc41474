#pragma once
// The persistent mission-event object: sends "missionStarted", "missionCompleted" and
// "missionFailed" to the publisher SDK, starts the SDK, and carries the background music.
#include <string>

#include "platform/engine.h"

namespace ampere::game {

class pluginScript : public Behaviour {
 public:
  static Ref<pluginScript> Instance;
  Ref<AudioSource> Bg;

  void Awake() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<pluginScript>& t);

  void MissionStarted(int missionId, const std::string& missionStartedType);
  void MissionCompleted(int missionId, const std::string& missionStartedType);
  void MissionFailed(int missionId, const std::string& missionStartedType);
  // Background music on or off.
  void Sound(bool on);
  // Changes the background loop: the playing one fades out and the new one fades in from its
  // start. Asking for the loop already playing changes nothing.
  void PlayMusic(const AssetRef<AudioClip>& clip);
  static constexpr float kMusicFadeSeconds = 0.4f;  // each way, in real time

 private:
  Routine FadeTo(std::shared_ptr<AudioClip> next, float full);
  void Swap(std::shared_ptr<AudioClip> next);
  RoutineHandle fade_;
  std::shared_ptr<AudioClip> target_;  // the loop playing, or being faded in
  float fullVolume_ = 1;               // Bg's authored volume, while a fade moves it
};

}  // namespace ampere::game
