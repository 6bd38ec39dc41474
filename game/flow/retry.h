#pragma once
// A button behaviour that opens the open level again.
#include "platform/engine.h"

namespace ampere::game {

class Retry : public Behaviour {
 public:
  static void Describe(TypeBuilder<Retry>& t);
  void retry();
};

}  // namespace ampere::game
