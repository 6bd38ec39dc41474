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
};

}  // namespace ampere::game
