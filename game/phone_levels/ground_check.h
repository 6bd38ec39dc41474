#pragma once
// Watches the zigzag plug for leaving the track: a short ray down that finds no track tile
// shatters the plug and loses the level.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class ZigZagPlayer;

class GroundCheck : public Behaviour {
 public:
  static constexpr int kTrackLayer = 8;

  Ref<ZigZagPlayer> zigZagPlayer;
  bool fail = false;
  RaycastHit hit;
  Ref<AudioSource> dieAudio;
  Ref<Transform> RbParent;
  std::vector<Ref<Rigidbody>> rb;
  Ref<Object> commonObj;
  // Only the track counts as ground: a marker, a zone or the floor far below must not.
  float rayLength = 1;
  int trackLayers = 1 << kTrackLayer;

  void Start() override;
  void Update() override;
  void Visit(Fields& f) override;
};

}  // namespace ampere::game
