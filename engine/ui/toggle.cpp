/*
 * Keeps no flag of its own: the state is read back from the off face, and with no off face
 * assigned it reads as on.
 */
#include "engine/ui/toggle.h"

#include "engine/core/object.h"

namespace ampere {

bool Toggle::isOn() const { return !(offLook && offLook->activeSelf()); }

void Toggle::SetLook(bool on) {
  if (onLook) onLook->SetActive(on);
  if (offLook) offLook->SetActive(!on);
}

void Toggle::Switch() {
  bool on = !isOn();
  // The faces change before the bindings run, so a binding that asks isOn gets the new state.
  SetLook(on);
  for (const OperationBinding& b : on ? onSwitchOn : onSwitchOff) b.Invoke();
}

void Toggle::Visit(Fields& f) {
  f("onLook", onLook)("offLook", offLook)("onSwitchOn", onSwitchOn)("onSwitchOff", onSwitchOff);
}

AMPERE_COMPONENT(Toggle);

}  // namespace ampere
