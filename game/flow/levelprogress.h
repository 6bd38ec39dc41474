#pragma once
// The HUD's strip of level markers: the markers up to the current level are filled, the
// current one highlighted; after the last marker the strip starts again.
#include "platform/engine.h"

namespace ampere::game {

class levelprogress : public Behaviour {
 public:
  int progressImgPref = 0;
  int progressNumber = 1;
  Ref<Object> levelProgress;  // child i is marker i + 1
  int totalLevel = 9;
  Ref<Object> extraIcon;

  void Start() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<levelprogress>& t);

  void LevelProgressupdate();
  void OnNextButton();
};

}  // namespace ampere::game
