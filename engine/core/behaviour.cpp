/*
 * Gives game code delayed calls and routines by passing them on to the world of the behaviour's
 * object. Without a world, nothing is scheduled and the queries answer false. Calling an operation
 * directly needs no world, since it is looked up in the behaviour's own type.
 */
#include "engine/core/behaviour.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace ampere {

void Behaviour::Invoke(std::string_view operation, float delaySeconds, OpArg arg) {
  if (!object().world()) return;
  // The -1 in place of a repeat interval makes this a single call; InvokeRepeating passes its
  // interval in the same position.
  object().world()->Invoke(*this, std::string(operation), delaySeconds, -1, std::move(arg));
}

void Behaviour::InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
  if (!object().world()) return;
  object().world()->Invoke(*this, std::string(operation), delaySeconds, repeatSeconds, {});
}

void Behaviour::CancelInvoke() {
  if (object().world()) object().world()->CancelInvoke(*this, "");
}
void Behaviour::CancelInvoke(std::string_view operation) {
  if (object().world()) object().world()->CancelInvoke(*this, operation);
}
bool Behaviour::IsInvoking(std::string_view operation) const {
  return object().world() && object().world()->IsInvoking(*this, operation);
}
bool Behaviour::IsInvoking() const { return object().world() && object().world()->IsInvoking(*this, ""); }

bool Behaviour::CallOperation(std::string_view operation, const OpArg& arg) {
  const Operation* op = type().FindOperation(operation);
  if (!op) {
    Log::Error(Str(typeName(), " on ", object().Path(), ": unknown operation \"", operation, "\""));
    return false;
  }
  op->call(*this, arg);
  return true;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // With no world to run it, the routine is dropped and the caller gets an empty handle.
  if (!object().world()) return {};
  return object().world()->StartRoutine(*this, std::move(routine));
}
void Behaviour::StopRoutine(const RoutineHandle& routine) {
  if (object().world()) object().world()->StopRoutine(routine);
}
void Behaviour::StopAllRoutines() {
  if (object().world()) object().world()->StopRoutines(*this);
}

}  // namespace ampere
