/*
 * Owns its transform by value and its components through unique pointers, and answers typed
 * queries over them. Queries test components with dynamic_cast, so a base class or interface
 * matches as well as the exact type. Searches down or up the tree go through the transform's
 * links, since objects hold no child list of their own. Components join through Attach, whichever
 * AddComponent is called.
 */
#pragma once
// Object: a node of a scene with a name, tag, layer, active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace ampere {

class Scene;
class World;

class Object {
 public:
  explicit Object(std::string name = "Object");
  ~Object();
  // Not copyable: the transform and components point back to this object, and its handle was
  // acquired for this address.
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  World* world() const { return world_; }
  Handle handle() const { return handle_; }
  bool destroying() const { return destroying_; }
  // Path of names from the scene root ("Canvas/HUD/LevelText").
  std::string Path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    // The first match in order of attachment wins when several components fit T.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    // The transform is not in components_, so it is offered last, and only when T is Transform or
    // one of its bases. Asking for Component thus yields an attached component first and the
    // transform if there are none.
    if constexpr (std::is_base_of_v<T, Transform>) return const_cast<Transform*>(&transform_);
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    // Covers attached components only: asking for Transform here gives an empty list, unlike
    // GetComponent.
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object hides its whole branch. An object not yet placed in a world also counts
    // as inactive, even with activeSelf_ true, so searching a detached tree needs includeInactive.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform_.children())
      if (auto* t = child->object().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    // The climb ignores active flags, unlike the searches downwards.
    for (const Object* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->object() : nullptr)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // Adds a component by its registered type name; null (and an error line) when unknown.
  Component* AddComponent(std::string_view typeName);

 private:
  friend class World;
  friend struct SceneBuilderAccess;
  friend class Transform;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    // Shares one output list through the recursion, so results come parents first and siblings in
    // child order.
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : transform_.children()) child->object().template CollectInChildren<T>(out, includeInactive);
  }
  Component* Attach(std::unique_ptr<Component> component, const ComponentType& type);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once placed in a world and active
  bool destroying_ = false;
  // Declared before components_, so it outlives them on destruction; parents and children refer to
  // it by raw pointer.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  World* world_ = nullptr;
  Handle handle_;
  size_t poolIndex_ = 0;
};

}  // namespace ampere

#include "engine/core/type_registry.h"

namespace ampere {
// Defined down here because the body needs ComponentTypes from the registry header included just
// above.
template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T*>(Attach(std::move(c), ComponentTypes::Of<T>()));
}
}  // namespace ampere
