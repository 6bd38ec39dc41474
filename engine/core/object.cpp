/*
 * Creates objects and wires each component to its owner before the world hears of it. The built-in
 * transform is a member and not an entry in the component list, so the constructor sets by hand
 * the links that Attach gives to added components. Adding by name resolves the registered type,
 * runs its factory and passes the result to Attach.
 */
#include "engine/core/object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace ampere {

Object::Object(std::string name) : name_(std::move(name)) {
  handle_ = HandleTable::Acquire(this);
  transform_.object_ = this;
  transform_.transform_ = &transform_;
  transform_.type_ = &ComponentTypes::Of<Transform>();
  transform_.handle_ = HandleTable::Acquire(&transform_);
}

Object::~Object() {
  // Components are destroyed while the object's handle is still held and its other members still
  // exist.
  components_.clear();
  HandleTable::Release(handle_);
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (world_) world_->OnActiveChanged(*this);
}

std::string Object::Path() const {
  // Names from the root down, joined once: linear in the depth.
  std::vector<const std::string*> names{&name_};
  size_t length = name_.size();
  for (const Transform* p = transform_.parent(); p; p = p->parent()) {
    names.push_back(&p->object().name());
    // The extra one is for the slash: "Panel/Label" reserves 5 + 1 + 5 = 11.
    length += names.back()->size() + 1;
  }
  std::string path;
  path.reserve(length);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) path += '/';
    path += **it;
  }
  return path;
}

Component* Object::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentTypes::Find(typeName);
  if (!type || !type->create) {
    Log::Error(Str("AddComponent: unknown component type \"", typeName, "\" on ", Path()));
    return nullptr;
  }
  return Attach(type->create(), *type);
}

Component* Object::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  Component* c = component.get();
  c->object_ = this;
  c->transform_ = &transform_;
  c->type_ = &type;
  c->handle_ = HandleTable::Acquire(c);
  components_.push_back(std::move(component));
  // Comes last, so the world receives a component already linked and owned.
  if (world_) world_->OnComponentAdded(*c);
  return c;
}

}  // namespace ampere
