// Delayed calls (Invoke by operation name) and routines (coroutines resumed once a frame).
#include "engine/core/world_routines.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace ampere {

// Queues a call of a named operation. The name is looked up here to report a mistake early, and
// again when the call runs. A negative delay counts as 0, and only a repeat above 0 makes the call
// recur.
void World::Invoke(Behaviour& owner, std::string operation, double delay, double repeat, OpArg arg) {
  if (!owner.type().FindOperation(operation)) {
    Log::Error(Str("Invoke: ", owner.typeName(), " on ", owner.object().Path(), " has no operation \"",
                   operation, "\""));
    return;
  }
  auto call = std::make_unique<DelayedCall>();
  call->owner = &owner;
  call->operation = std::move(operation);
  call->arg = std::move(arg);
  call->due = time_ + std::max(0.0, delay);
  call->repeat = repeat;
  call->sequence = nextCallSequence_++;
  delayedCalls_.push_back(std::move(call));
}

// Cancelling only sets a flag, because an operation may cancel calls while RunDelayedCalls holds
// raw pointers to them; the erase at the end of that pass frees them. An empty name matches every
// call of the owner.
void World::CancelInvoke(const Behaviour& owner, std::string_view operation) {
  for (auto& c : delayedCalls_)
    if (c->owner.get() == &owner && (operation.empty() || c->operation == operation)) c->cancelled = true;
}

bool World::IsInvoking(const Behaviour& owner, std::string_view operation) const {
  for (auto& c : delayedCalls_)
    if (!c->cancelled && c->owner.get() == &owner && (operation.empty() || c->operation == operation))
      return true;
  return false;
}

// Picks the due calls first and then runs them by due time, ties in order of Invoke. A call queued
// by a running operation waits for the next pass, even with delay 0. The pointers survive growth
// of the list because each call has its own heap block.
void World::RunDelayedCalls() {
  std::vector<DelayedCall*> due;
  for (auto& c : delayedCalls_)
    if (!c->cancelled && c->due <= time_ + 1e-9) due.push_back(c.get());
  std::sort(due.begin(), due.end(),
            [](auto* a, auto* b) { return a->due != b->due ? a->due < b->due : a->sequence < b->sequence; });
  for (auto* c : due) {
    // An operation run earlier in this pass may have cancelled this one.
    if (c->cancelled) continue;
    Behaviour* b = c->owner.get();
    if (!b || b->destroying_) {
      c->cancelled = true;
      continue;
    }
    // Settled before the operation runs, so that the operation can cancel its own repetition. The
    // next time counts from the due time, not from now: due at 1.0 with repeat 0.5 and run at
    // 1.02, it is next due at 1.5. A late call runs once per pass until it has caught up.
    if (c->repeat > 0)
      c->due += c->repeat;
    else
      c->cancelled = true;
    if (const Operation* op = b->type().FindOperation(c->operation)) op->call(*b, c->arg);
  }
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                     [](auto& c) { return c->cancelled || !c->owner; }),
                      delayedCalls_.end());
}

// Runs the routine at once up to its first wait, before returning. The handle is empty if there is
// no coroutine or the owner's object is inactive.
RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
  if (!routine.handle() || !owner.object().activeInHierarchy_) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = &owner;
  entry->id = nextRoutineId_++;
  entry->routine = std::move(routine);
  // The coroutine keeps a pointer to the state inside the entry, so the entry must never move;
  // that is why routines_ holds unique_ptrs.
  entry->routine.handle().promise().state = &entry->state;
  entry->state.leaf = entry->routine.handle();
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  RoutineHandle handle(e->finished, e->id);
  // While this is set, the sweep in RunRoutines leaves the entry alone, so a coroutine still on
  // the call stack is not freed.
  e->running = true;
  e->state.leaf.resume();
  e->running = false;
  if (e->state.finished) *e->finished = true;
  return handle;
}

void World::StopRoutine(const RoutineHandle& routine) {
  for (auto& e : routines_)
    if (e->id == routine.id()) {
      // A routine that stops itself still runs on to its next wait; it is just not resumed again.
      // The shared flag tells handle holders at once.
      e->stopped = true;
      *e->finished = true;
    }
}

void World::StopRoutines(const Behaviour& owner) {
  for (auto& e : routines_)
    if (e->owner.get() == &owner) {
      e->stopped = true;
      *e->finished = true;
    }
}

void World::StopRoutinesOf(const Object& object) {
  for (auto& e : routines_) {
    Behaviour* b = e->owner.get();
    if (b && &b->object() == &object) {
      e->stopped = true;
      *e->finished = true;
    }
  }
}

// Resumes each routine whose wait is over. The count is taken first, so routines started during
// the pass, which have already run their first part, wait for the next one.
void World::RunRoutines() {
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->stopped || e->state.finished) continue;
    Behaviour* b = e->owner.get();
    // An inactive object ends its routines for good instead of pausing them. Whether the behaviour
    // is enabled is not tested here.
    if (!b || b->destroying_ || !b->object().activeInHierarchy_) {
      e->stopped = true;
      *e->finished = true;
      continue;
    }
    RoutineState& s = e->state;
    // Timed and conditional waits need a later frame than the recorded one, so even a wait of 0
    // seconds lasts until the next frame.
    bool later = frameCount_ > s.frame;
    bool ready = false;
    switch (s.kind) {
      case RoutineState::Kind::None: ready = true; break;
      case RoutineState::Kind::NextFrame: ready = later; break;
      case RoutineState::Kind::GameTime: ready = later && time_ + 1e-9 >= s.until; break;
      // Unscaled time runs on at time scale 0, when GameTime waits stand still.
      case RoutineState::Kind::RealTime: ready = later && unscaledTime_ + 1e-9 >= s.until; break;
      case RoutineState::Kind::Until: ready = later && (!s.predicate || s.predicate()); break;
      case RoutineState::Kind::Done: break;
    }
    if (!ready) continue;
    // Cleared before resuming, since the coroutine records its next wait in this same state.
    s.kind = RoutineState::Kind::None;
    s.predicate = nullptr;
    e->running = true;
    s.leaf.resume();
    e->running = false;
    if (s.finished) *e->finished = true;
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](auto& e) { return !e->running && (e->stopped || e->state.finished); }),
                  routines_.end());
}

}  // namespace ampere
