#pragma once
// The box of the no-video popup. Its clip pops it in, holds the message and calls Hide at its
// end, which closes the popup (the box's parent), so the notice never stays over the panel.
#include "platform/engine.h"

namespace ampere::game {

class NoAdsNotice : public Behaviour {
 public:
  static void Describe(TypeBuilder<NoAdsNotice>& t);
  void Hide();
};

}  // namespace ampere::game
