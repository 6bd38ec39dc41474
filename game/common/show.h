#pragma once
// Shows or hides an authored object that may be missing (an unset reference is no error).
#include "platform/engine.h"

namespace ampere::game {

inline void Show(Object* o, bool on) {
  if (o) o->SetActive(on);
}
inline void Show(const Ref<Object>& o, bool on) { Show(o.get(), on); }

}  // namespace ampere::game
