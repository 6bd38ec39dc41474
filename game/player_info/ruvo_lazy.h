#pragma once
// A singleton built on first use, safely when several threads race for it. Reset() makes the
// next use build a fresh instance (after the store it reads was switched); the old one is kept
// alive so a reference another thread still holds stays valid.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Korrin::ZelkPlugins {

template <class T>
class RuvoLazy {
 public:
  T& Get() {
    if (T* p = current_.load(std::memory_order_acquire)) return *p;
    std::lock_guard lock(mutex_);
    T* p = current_.load(std::memory_order_relaxed);
    if (!p) {
      built_.push_back(std::unique_ptr<T>(new T()));
      p = built_.back().get();
      current_.store(p, std::memory_order_release);
    }
    return *p;
  }

  void Reset() {
    std::lock_guard lock(mutex_);
    current_.store(nullptr, std::memory_order_release);
  }

 private:
  std::atomic<T*> current_{nullptr};
  std::mutex mutex_;
  std::vector<std::unique_ptr<T>> built_;
};

}  // namespace Korrin::ZelkPlugins
