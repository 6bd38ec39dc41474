#include "engine/anim/animator.h"

#include "engine/serialize/fields.h"

namespace ampere {

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0 : it->second;
}

void Animator::Visit(Fields& f) { f("speed", speed); }

AMPERE_COMPONENT(Animator);

}  // namespace ampere
