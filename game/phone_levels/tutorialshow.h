#pragma once
// The hint over a level: shown while a throw is aimed, or as a reminder after a few idle
// seconds; gone for good once the level ends.
#include "platform/engine.h"

namespace ampere::game {

class tutorialshow : public Behaviour {
 public:
  float timer = 2;
  float starttimer = 0;
  Ref<Object> tutObj;
  bool isparabola = false;

  void Start() override;
  void Update() override;
  void Visit(Fields& f) override;

 private:
  bool isDone = true;
  bool start = false;
  bool isCompleted = false;
};

}  // namespace ampere::game
