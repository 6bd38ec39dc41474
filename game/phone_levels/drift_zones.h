#pragma once
// The trigger zones along a drift track: a pin to swing round (with its exit heading), the
// auto-turn zone that lets a release snap to that heading, and the tutorial zone that holds
// the carrier until the player holds, and holds the swing until the player lets go.
#include "game/flow/level_mechanic.h"
#include "platform/engine.h"

namespace ampere::game {

class Drift;

class Pin : public Behaviour {
 public:
  float rotateY = 90;
  // A forgiving pin: holding on past the exit heading keeps the carrier there instead of
  // swinging it off the track.
  bool stopAtExit = false;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Visit(Fields& f) override { f("rotateY", rotateY)("stopAtExit", stopAtExit); }
};

class AutoTurnCollider : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
};

class HelpTrigger : public Behaviour, public LevelMechanic {
 public:
  bool triggered = false;
  float speedTemp = 0, rotateSpeedTemp = 0;
  Ref<Drift> drift;
  Ref<Object> tapandHold, releasetomove;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  // The carrier waits here, the hint showing, for the hold the hint asks for.
  bool AcceptsInput() const override { return triggered; }
};

}  // namespace ampere::game
