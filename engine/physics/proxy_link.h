#pragma once
// How a collider or body finds its record in the physics scene across frames: a slot and the
// generation it was given, as an id would be. The slot outlives the record (the scene reuses
// it with the next generation), so a late call finds "gone" instead of a dangling pointer.
#include <cstdint>

namespace ampere {

struct ProxySlot {
  void* proxy = nullptr;
  uint32_t generation = 1;
};

template <class P>
class ProxyLink {
 public:
  ProxyLink() = default;
  ProxyLink(ProxySlot* slot) : slot_(slot), generation_(slot ? slot->generation : 0) {}
  P* get() const {
    return slot_ && slot_->generation == generation_ ? static_cast<P*>(slot_->proxy) : nullptr;
  }
  P* operator->() const { return get(); }
  P& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void Reset() { *this = ProxyLink(); }
  ProxySlot* slot() const { return slot_; }

 private:
  ProxySlot* slot_ = nullptr;
  uint32_t generation_ = 0;
};

}  // namespace ampere
