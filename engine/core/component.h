#pragma once
// Component: a part of an object. Behaviours (game code), bodies, colliders, renderers, UI
// elements and the transform are all components.
#include <string>

#include "engine/core/handle.h"

namespace ampere {

class Object;
class Transform;
class Fields;
struct ComponentType;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  // Kept beside the object: behaviours reach their transform every frame.
  Transform& transform() const { return *transform_; }
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  // The component's own switch (for those that have one: behaviours, colliders, renderers).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  const ComponentType& type() const { return *type_; }
  const std::string& typeName() const;
  Handle handle() const { return handle_; }
  unsigned long long sequence() const { return sequence_; }  // creation order in the world
  bool destroying() const { return destroying_; }

  // Authored fields, visited for loading, dumping and cloning.
  virtual void Visit(Fields&) {}

 protected:
  // Hooks for engine systems (physics, rendering, audio): called when the component becomes
  // live (enabled and active) or stops being live, and just before it is freed.
  virtual void OnLive() {}
  virtual void OnNotLive() {}
  virtual void OnFree() {}

 private:
  friend class Object;
  friend class World;
  friend struct SceneBuilderAccess;
  Object* object_ = nullptr;
  Transform* transform_ = nullptr;  // the object's
  const ComponentType* type_ = nullptr;
  Handle handle_;
  unsigned long long sequence_ = 0;
  bool enabled_ = true;
  bool live_ = false;
  bool destroying_ = false;
};

}  // namespace ampere
