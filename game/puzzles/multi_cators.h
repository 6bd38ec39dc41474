#pragma once
// A multiplier gate under the rotating maze: a positive gate turns its first ball into
// (balls in play × multi) new balls; a negative gate swallows up to 49 balls and then lets
// the rest through.
#include "platform/engine.h"

namespace ampere::game {

class MultiCators : public Behaviour {
 public:
  AssetRef<Template> ballPrefab;
  Ref<Transform> ballInParent;
  int multi = 2;
  Ref<Text> multiText;
  int TotalBalls = 0;
  bool once = false;
  bool isNegative = false;
  int negativeCount = 0;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  Routine Create();
  // "X2" on a positive gate; on a negative one the balls it still swallows ("-49"), hidden
  // once it lets them through.
  void ShowLabel();
};

}  // namespace ampere::game
