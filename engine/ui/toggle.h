#pragma once
// An on/off switch's look: an "on" face and an "off" face, one of them shown. Its state is the
// off face's: a switch whose off face something else has shown (a stored choice applied at
// start) reads as off, and once the switch shows it hides the on face, so only one face is ever
// seen. "Switch" flips the faces and calls the bindings of the new state; a button's click is
// what usually calls it.
#include <vector>

#include "engine/core/component.h"
#include "engine/serialize/operation_binding.h"

namespace ampere {

class Toggle : public Component {
 public:
  Ref<Object> onLook;
  Ref<Object> offLook;
  std::vector<OperationBinding> onSwitchOn;   // called after the switch turns on
  std::vector<OperationBinding> onSwitchOff;  // called after it turns off

  bool isOn() const;
  // Shows the faces of `on` without calling anything.
  void SetLook(bool on);
  void Switch();

  static void Describe(TypeBuilder<Toggle>& t) { t.Op("Switch", &Toggle::Switch); }
  void Visit(Fields& f) override;

 protected:
  void OnLive() override { SetLook(isOn()); }
};

}  // namespace ampere
