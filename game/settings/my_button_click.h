#pragma once
// On every interface button (it comes with prefabs/Button.json): a short pulse and the button
// sound when the pointer goes down on the button, and whether the pointer is down on it now.
#include "platform/engine.h"

namespace ampere::game {

class MyButtonClick : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool buttonPressed = false;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
};

}  // namespace ampere::game
