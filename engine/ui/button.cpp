#include "engine/ui/button.h"

#include <algorithm>

#include "engine/serialize/fields.h"

namespace ampere {

int Button::AddListener(std::function<void()> listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void Button::RemoveListener(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
      listeners_.end());
}

void Button::RemoveAllListeners() { listeners_.clear(); }

void Button::Press() {
  if (!IsInteractable()) return;
  // Copies: a bound operation may change the button (or destroy it with its scene).
  auto bindings = onClick;
  auto listeners = listeners_;
  for (auto& b : bindings) b.Invoke();
  for (auto& [id, l] : listeners) l();
}

void Button::Visit(Fields& f) {
  Selectable::Visit(f);
  f("onClick", onClick);
}

AMPERE_COMPONENT(Button);

}  // namespace ampere
