#pragma once
// A press that begins on the interface (a shop, the settings, the shield offer) belongs to it:
// the board's mechanic ignores it up to and including its release.
#include "platform/engine.h"

namespace ampere::game {

class BoardPress {
 public:
  // True while this frame's input belongs to a press that began over an interface control.
  bool OnInterface(const Input& input) {
    if (input.GetMouseButtonDown(0)) {
      EventSystem* events = EventSystem::current();
      onUi_ = events && events->IsPointerOverControl();
    }
    if (!onUi_) return false;
    if (!input.GetMouseButton(0)) onUi_ = false;
    return true;
  }

 private:
  bool onUi_ = false;
};

}  // namespace ampere::game
