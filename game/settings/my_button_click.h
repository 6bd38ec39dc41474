#pragma once
// On every interface button: a short pulse when the pointer goes down on it.
#include "platform/engine.h"

namespace ampere::game {

class MyButtonClick : public Behaviour {
 public:
  bool buttonPressed = false;

  static void Describe(TypeBuilder<MyButtonClick>& t);
  // Called by the button when the pointer goes down on it and when it is released.
  void OnPointerDown();
  void OnPointerUp();
};

}  // namespace ampere::game
