#pragma once
// The plug on the zigzag wire board: runs at a constant speed, turns by 90 degrees on every
// tap (alternately along +z and -x), waits at corner markers for the next tap and stops at
// the marker in front of the phone, where its charger takes over. With `keepsTapForCorner` (a
// level where every corner waits) the first tap on a leg is kept for the next corner, where the
// plug turns without stopping; a second tap on the same leg turns it at once.
#include "game/flow/level_mechanic.h"
#include "platform/engine.h"

namespace ampere::game {

class CreateSpline1;
class TileScript;
class ChargerPin;

class ZigZagPlayer : public Behaviour, public LevelMechanic {
 public:
  Ref<Object> tapHelp;
  Vec3 direction{0, 0, 0};
  float speed = 3;
  bool changeDirection = false;
  bool startGame = false;
  Ref<CreateSpline1> createSpline1;
  Ref<Transform> chatgerPin;
  bool stop = false;
  Ref<TileScript> tS;
  Ref<ChargerPin> cp;
  bool keepsTapForCorner = false;
  bool tapKept = false;

  void Start() override;
  void Update() override;
  // A tap turns the running plug, or sends it on from a corner marker where it waits with its
  // hint showing; only the stop in front of the phone ends the taps.
  bool AcceptsInput() const override { return !stop || !startGame; }
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<ZigZagPlayer>& t);

  void Turn();
  void HelpWait();
  void TapSound();
};

}  // namespace ampere::game
