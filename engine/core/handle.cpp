#include "engine/core/handle.h"

namespace ampere {

Handle HandleTable::Acquire(void* target) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  Slot& s = slots[index];
  s.target = target;
  if (++s.generation == 0) s.generation = 1;
  return {index, s.generation};
}

void HandleTable::Release(Handle h) {
  auto& slots = Slots();
  if (h.generation == 0 || h.slot >= slots.size() || slots[h.slot].generation != h.generation) return;
  slots[h.slot].target = nullptr;
  // The next Acquire of this slot bumps the generation, so stale handles never match again.
  if (++slots[h.slot].generation == 0) slots[h.slot].generation = 1;
  FreeSlots().push_back(h.slot);
}

}  // namespace ampere
