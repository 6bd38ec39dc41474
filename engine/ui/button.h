#pragma once
// A button: a press (pointer down and up on it) calls its bound operations in order, as
// authored in the scene ("onClick": [ bindings ]), then the listeners code added.
#include <functional>
#include <vector>

#include "engine/serialize/operation_binding.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace ampere {

class Button : public Selectable, public IPointerClickHandler {
 public:
  std::vector<OperationBinding> onClick;
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners();
  // What a completed press does (nothing when not interactable).
  void Press();
  void OnPointerClick(PointerEventData&) override { Press(); }
  void Visit(Fields& f) override;

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

}  // namespace ampere
