/*
 * Passes control between nested timed routines and records what a suspended one waits for. A chain
 * of awaiting routines shares one RoutineState: awaiting a child hands it the state and makes it
 * the leaf, and the child's end makes the parent the leaf again. Each wait then writes its
 * condition into that state.
 */
#include "engine/core/routine.h"

#include <cstdio>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace ampere {

void Routine::promise_type::unhandled_exception() {
  // Game code throws nothing; an escaping exception is a bug worth stopping for.
  Log::Error("a timed routine ended with an uncaught exception");
  std::terminate();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->finished = true;
  // The outermost routine has no one to continue, so control returns to whoever resumed it.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& p = handle_.promise();
  p.state = parent.promise().state;
  p.continuation = parent;
  if (p.state) p.state->leaf = handle_;
  return handle_;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  if (!s) return;
  World* w = World::current();
  s->leaf = h;
  s->kind = kind;
  s->frame = w ? w->frameCount() : 0;
  switch (kind) {
    // Stores a deadline, not a countdown: Wait(2) at time 10 gives 12.
    case RoutineState::Kind::GameTime: s->until = (w ? w->time() : 0) + seconds; break;
    case RoutineState::Kind::RealTime: s->until = (w ? w->unscaledTime() : 0) + seconds; break;
    case RoutineState::Kind::Until: s->predicate = std::move(predicate); break;
    default: break;
  }
}

}  // namespace ampere
