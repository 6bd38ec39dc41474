/*
 * Raises the count the first time an object enters, taking the body's object for a collider on a
 * body, so a body with several colliders counts once.
 */
#include "engine/physics/trigger_counter.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialize/fields.h"

namespace ampere {

void TriggerCounter::OnTriggerEnter(Collider& other) {
  Rigidbody* rb = other.attachedRigidbody();
  Object& who = rb ? rb->object() : other.object();
  if (!tag.empty() && !who.CompareTag(tag)) return;
  // The generation fills the upper 32 bits, so a new object in a reused slot counts separately.
  if (!seen_.insert(who.handle().slot | (static_cast<unsigned long long>(who.handle().generation) << 32))
           .second)
    return;
  ++count;
  Log::Info(Str("TriggerCounter ", object().name(), ": ", count));
}

void TriggerCounter::Visit(Fields& f) { f("tag", tag)("count", count); }

AMPERE_COMPONENT(TriggerCounter);

}  // namespace ampere
