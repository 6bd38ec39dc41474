#pragma once
// Transform: position, rotation and scale of an object, local to its parent and in the world,
// and its place among its parent's ordered children.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ampere {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalPosition(Vec3 p) {  // inline: behaviours move their objects every frame
    localPosition_ = p;
    MarkDirty();
  }
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * math::Forward(); }
  Vec3 right() const { return rotation() * math::Right(); }
  Vec3 up() const { return rotation() * math::Up(); }

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void LookAt(Vec3 worldPoint, Vec3 worldUp = math::Up());
  // Turns by `degrees` about the world axis through `worldPoint`: position and rotation both.
  void RotateAround(Vec3 worldPoint, Vec3 axis, float degrees);

  // Hierarchy. A null parent makes the object a root of its scene.
  Transform* parent() const { return parent_; }
  Transform& root();
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
  // Finds a descendant by a path of names ("Panel/Label"); null when absent.
  Transform* Find(std::string_view path) const;

  // Bumped whenever the world pose of this transform may have changed (for engine systems).
  unsigned long long poseVersion() const { return poseVersion_; }

 private:
  friend class Object;
  friend class World;
  friend struct SceneBuilderAccess;
  void MarkDirty() {
    dirty_ = true;
    ++poseVersion_;
    if (!children_.empty()) MarkChildrenDirty();  // descendants move with us
  }
  void MarkChildrenDirty();
  void DetachFromParent();

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
  unsigned long long poseVersion_ = 0;
};

}  // namespace ampere
