#pragma once
// Timed routines as C++20 coroutines. A behaviour starts one with StartRoutine; inside it,
//   co_await Wait(seconds)          game time (stretched by the time scale)
//   co_await WaitRealtime(seconds)  unscaled time
//   co_await NextFrame()
//   co_await WaitUntil(predicate)   checked once per frame
//   co_await OtherRoutine()         runs another routine to its end
//   co_await WaitFor(handle)        waits for a routine started elsewhere
// A routine stops when its behaviour's object is destroyed or deactivated.
//
// Compiler caution (GCC 12): a lambda written inside a co_await expression is destroyed twice.
// Capture only `this` or references there (`[this]`, `[&]`: routine locals live as long as the
// wait), or name the predicate first: `auto ready = [p] {...}; co_await WaitUntil(ready);`.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace ampere {

struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine from another routine runs it to its end first.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// What a suspended routine waits for; the scheduler checks it once a frame.
struct RoutineState {
  enum class Kind { None, NextFrame, GameTime, RealTime, Until, Done };
  Kind kind = Kind::None;
  double until = 0;
  long long frame = 0;
  std::function<bool()> predicate;
  std::coroutine_handle<> leaf;  // the innermost routine to resume
  bool finished = false;
};

// Identifies a started routine (to stop it or wait for it). Reads as finished once it ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<bool> finished, unsigned long long id) : finished_(std::move(finished)), id_(id) {}
  bool finished() const { return !finished_ || *finished_; }
  unsigned long long id() const { return id_; }
  explicit operator bool() const { return finished_ != nullptr; }

 private:
  std::shared_ptr<bool> finished_;
  unsigned long long id_ = 0;
};

namespace detail {
struct WaitAwaiter {
  RoutineState::Kind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(double seconds) { return {RoutineState::Kind::GameTime, seconds, {}}; }
inline detail::WaitAwaiter WaitRealtime(double seconds) { return {RoutineState::Kind::RealTime, seconds, {}}; }
inline detail::WaitAwaiter NextFrame() { return {RoutineState::Kind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {RoutineState::Kind::Until, 0, std::move(predicate)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
  return {RoutineState::Kind::Until, 0, [p = std::move(predicate)] { return !p(); }};
}
inline detail::WaitAwaiter WaitFor(RoutineHandle routine) {
  return {RoutineState::Kind::Until, 0, [routine] { return routine.finished(); }};
}

}  // namespace ampere
