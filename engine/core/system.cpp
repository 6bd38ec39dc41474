/*
 * Keeps the process-wide list of system factories and numbers system types upwards from zero.
 */
#include "engine/core/system.h"

#include <vector>

namespace ampere {

// Built on first call, so static registrations in other source files may run in any order.
static std::vector<SystemFactory>& Factories() {
  static std::vector<SystemFactory> f;
  return f;
}

bool SystemRegistry::Add(SystemFactory factory) {
  Factories().push_back(std::move(factory));
  return true;
}

const std::vector<SystemFactory>& SystemRegistry::All() { return Factories(); }

std::size_t NextSystemSlot() {
  static std::size_t next = 0;
  return next++;
}

}  // namespace ampere
