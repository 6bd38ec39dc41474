#pragma once
// Liveness handles: every object and component gets a slot in one table; a Ref remembers the
// slot and its generation, and reads empty once the slot has been released (its target was
// destroyed, directly or with its scene).
#include <cstdint>
#include <vector>

namespace ampere {

struct Handle {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 never names a live target
  bool operator==(const Handle&) const = default;
};

class HandleTable {
 public:
  static Handle Acquire(void* target);
  static void Release(Handle h);
  static void* Resolve(Handle h) {
    auto& t = Slots();
    if (h.generation == 0 || h.slot >= t.size()) return nullptr;
    const Slot& s = t[h.slot];
    return s.generation == h.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    void* target = nullptr;
    uint32_t generation = 0;
  };
  static std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 is never used
    return slots;
  }
  static std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
  }
};

}  // namespace ampere
