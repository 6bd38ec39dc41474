#pragma once
// The drift carrier: drives forward on its own; at a pin, holding swings it round the pin on a
// tether and releasing drives on in the new heading (snapped to the pin's exit heading inside
// its auto-turn zone; a forgiving pin stops the swing there). Leaving the track breaks the phone;
// the finish line ends the run.
#include "platform/engine.h"

namespace ampere::game {

class Drift : public Behaviour {
 public:
  Ref<Transform> target;
  float speed = 4;
  float rotateSpeed = 180;
  float turnValue = 0;
  int direction = 1;
  bool start = false;
  bool isPin = false;
  bool isAutoTurn = false;
  Ref<LineRenderer> lineRenderer;
  Ref<Object> winCamera;
  bool stop = false;
  bool help = false;
  // Set by the pin the carrier is at: the swing stops at the pin's exit heading.
  bool stopAtExit = false;
  Ref<AudioSource> audioSource;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;

 private:
  float SwingLeft() const;
  bool isFail = false;
};

}  // namespace ampere::game
