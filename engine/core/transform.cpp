/*
 * Stores position, rotation and scale relative to the parent and derives world values from them on
 * demand. Setters of world position and rotation convert into the parent's space, store the local
 * result and mark the subtree dirty; the matrix is rebuilt when next read. A root's sibling order
 * lives in its scene's root list, a child's in its parent's list. SetParent moves the object
 * between these lists and can recompute the local values so that the world pose holds.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace ampere {

void Transform::MarkChildrenDirty() {
  // MarkDirty calls back here for each child, so a change walks the whole subtree, even parts
  // already dirty, because every pose version must rise.
  for (auto* c : children_) c->MarkDirty();
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    // Asking the parent for its matrix rebuilds any dirty ancestors first.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  Quat q = localRotation_;
  // Multiplies the local rotations up the chain and not out of the matrix, where scale is mixed
  // in.
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // A per-axis product that ignores rotation between levels: 2 under a parent of 3 gives 6.
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.0f)) : p;
  MarkDirty();
}

void Transform::SetRotation(Quat q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }

void Transform::Translate(Vec3 delta, Space space) {
  // Only rotation is applied, so a Self delta keeps its length in world units whatever the scale.
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

void Transform::Rotate(Vec3 euler, Space space) {
  Quat r = math::Euler(euler);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
  Quat r = math::AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
  SetRotation(math::LookRotation(worldPoint - position(), worldUp));
}

void Transform::RotateAround(Vec3 worldPoint, Vec3 axis, float degrees) {
  if (glm::length(axis) <= 1e-6f) return;
  Quat r = math::AngleAxis(degrees, glm::normalize(axis));
  // Turns the offset from the pivot: half a turn about the vertical axis through the origin takes
  // (1, 0, 0) to (-1, 0, 0). Both arguments are computed before either setter runs, so they read
  // the old pose.
  SetPositionAndRotation(worldPoint + r * (position() - worldPoint), r * rotation());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

static std::vector<Object*>* SiblingRoots(const Transform& t) {
  Scene* s = t.object().scene();
  return s ? const_cast<std::vector<Object*>*>(&s->roots()) : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  if (auto* roots = SiblingRoots(*this)) {
    auto it = std::find(roots->begin(), roots->end(), &object());
    return it == roots->end() ? 0 : static_cast<int>(it - roots->begin());
  }
  return 0;
}

template <class V, class E>
static void MoveWithin(V& list, E item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the removal, so the index counts the list without the item: moving A to 2 in A,
  // B, C gives B, C, A. Larger indices mean last, which SetAsLastSibling relies on.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
  if (parent_)
    MoveWithin(parent_->children_, this, index);
  else if (auto* roots = SiblingRoots(*this))
    MoveWithin(*roots, &object(), index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as its own child; SetParent needs that to refuse
  // parenting to itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "Panel//Label" equals "Panel/Label", and an empty path returns
    // this transform.
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    // The first child of that name is taken, with no return to a later namesake if the rest of the
    // path fails.
    for (auto* c : t->children_)
      if (c->object().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

void Transform::DetachFromParent() {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
  } else if (Scene* s = object().scene()) {
    auto& roots = s->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object()), roots.end());
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before detaching, as all three are computed through the old parent.
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  DetachFromParent();
  parent_ = parent;
  Object& self = object();
  if (parent) {
    parent->children_.push_back(this);
  }
  World* w = self.world();
  if (w) {
    // A child joins its parent's scene; a new root stays in its own scene, or goes to the active
    // one if it has none.
    Scene& target = parent ? *parent->object().scene() : (self.scene() ? *self.scene() : w->activeScene());
    w->MoveToScene(self, target);
    if (!parent) target.roots_.push_back(&self);
  }
  if (worldPositionStays) {
    localPosition_ = parent ? Vec3(parent->worldToLocal() * Vec4(p, 1.0f)) : p;
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->rotation()) * r : r);
    Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // Divides out the parent's scale: world 6 under 3 stores 2. An axis where the parent's scale
    // is 0 keeps the world value, avoiding a division by zero.
    localScale_ = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z};
  }
  // Needed even when the local values are kept, since the new parent changes the world pose.
  MarkDirty();
  if (w) w->OnActiveChanged(self);
}

}  // namespace ampere
