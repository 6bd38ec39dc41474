/*
 * Forwards a component's name and tag to its object, and reports changes of its own switch to the
 * world.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace ampere {

Component::~Component() { HandleTable::Release(handle_); }

const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(const std::string& t) const { return object_->CompareTag(t); }
const std::string& Component::typeName() const { return type_->name; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already set when the world hears of it; without an object or world, only the flag
  // changes.
  if (object_ && object_->world()) object_->world()->OnEnabledChanged(*this);
}

}  // namespace ampere
