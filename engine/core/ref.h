#pragma once
// Ref<T>: the only way to keep hold of an engine object or component across frames. It reads as
// empty once its target is destroyed, including when the target's scene unloads.
// The rule that goes with it: a raw pointer (a hook's argument, a query's result) is a loan for
// the current call only; to keep something past it, keep a Ref<T> or a Handle.
#include <type_traits>

#include "engine/core/handle.h"

namespace ampere {

class Object;
class Component;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const {
    if (!ptr_) return nullptr;
    return HandleTable::Resolve(handle_) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    handle_ = target ? target->handle() : Handle{};
  }
  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }

 private:
  T* ptr_ = nullptr;
  Handle handle_;
};

}  // namespace ampere
