/*
 * Computes each element's rectangle from its parent's size and its anchors, and keeps its
 * transform in step with its anchored position. Sync works from the outermost parent down, as each
 * placement depends on the sizes above it. Position and hit queries sync first; rect() only
 * calculates from the current fields.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/serialize/fields.h"
#include "engine/ui/canvas.h"

namespace ampere {

namespace {
bool IsRootCanvasObject(const Object& o) {
  auto* c = o.GetComponent<Canvas>();
  return c && c->isRootCanvas();
}
}  // namespace

Canvas* RectTransform::canvas() const { return object().GetComponentInParent<Canvas>(); }

// Calls rect() on the parent, which calls this again, so sizes resolve up the hierarchy until a
// root canvas or a parent without a RectTransform ends the climb.
Vec2 RectTransform::ParentSize() const {
  Transform* p = transform().parent();
  if (!p) {
    Canvas* c = object().GetComponent<Canvas>();
    return c ? c->size() : Vec2(0);
  }
  if (IsRootCanvasObject(p->object())) return p->object().GetComponent<Canvas>()->size();
  if (auto* rt = p->object().GetComponent<RectTransform>()) return rt->rect().size();
  Canvas* c = canvas();
  return c ? c->rootCanvas()->size() : Vec2(0);
}

Vec2 RectTransform::ParentPivot() const {
  Transform* p = transform().parent();
  if (!p || IsRootCanvasObject(p->object())) return {0.5f, 0.5f};
  if (auto* rt = p->object().GetComponent<RectTransform>()) return rt->pivot;
  return {0.5f, 0.5f};
}

Rect RectTransform::rect() const {
  if (IsRootCanvasObject(object())) {
    Vec2 s = object().GetComponent<Canvas>()->size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  }
  // The anchors' share of the parent plus sizeDelta: in a parent 400 wide, anchors 0 to 1 and
  // sizeDelta -20 give 380. Equal anchors leave sizeDelta alone as the size.
  Vec2 size = ParentSize() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// In a parent 400 wide with a centred pivot, both anchors at 1 give -200 + 400 = 200, its right
// edge.
Vec2 RectTransform::AnchorReference() const {
  Vec2 ps = ParentSize();
  Vec2 parentMin = -ParentPivot() * ps;
  return parentMin + ps * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::SyncAfterParents() {
  if (IsRootCanvasObject(object())) {
    object().GetComponent<Canvas>()->Apply();
    return;
  }
  Vec3 local = transform().localPosition();
  // Until the first write the transform's own position is ignored and anchored_ wins. If only the
  // parent or anchors changed, anchored_ is kept and the element follows the new reference.
  Vec2 ref = AnchorReference();
  // A move made to the transform since our last write is taken as the new anchored position.
  if (hasWritten_ && (local.x != written_.x || local.y != written_.y)) anchored_ = Vec2(local) - ref;
  Vec2 want = ref + anchored_;
  if (local.x != want.x || local.y != want.y) transform().SetLocalPosition({want.x, want.y, local.z});
  written_ = want;
  hasWritten_ = true;
}

void RectTransform::Sync() {
  // Parents first: their size and place decide ours.
  std::vector<RectTransform*> chain;
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* rt = t->object().GetComponent<RectTransform>()) chain.push_back(rt);
  Canvas* c = canvas();
  // Applied here as well because a root canvas without a RectTransform is not in the chain.
  if (c) c->rootCanvas()->Apply();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncAfterParents();
}

Vec2 RectTransform::anchoredPosition() {
  Sync();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  // Takes over any outside move first; otherwise SyncAfterParents would see that move and
  // overwrite p.
  Sync();
  anchored_ = p;
  SyncAfterParents();
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) {
  Sync();
  Rect r = rect();
  const Mat4& m = transform().localToWorld();
  Vec2 pts[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) corners[i] = Vec3(m * Vec4(pts[i], 0, 1));
}

Rect RectTransform::worldRect() {
  Vec3 c[4];
  GetWorldCorners(c);
  Vec2 lo(c[0]), hi(c[0]);
  for (auto& p : c) {
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, Vec2 minSize) {
  Sync();
  const Mat4& toWorld = transform().localToWorld();
  Vec2 local(glm::inverse(toWorld) * Vec4(screen, 0, 1));
  Rect r = rect();
  // Screen pixels per local unit along each axis, to widen in screen terms.
  Vec2 perUnit(glm::length(Vec3(toWorld[0])), glm::length(Vec3(toWorld[1])));
  for (int axis = 0; axis < 2; ++axis) {
    // An axis scaled to zero cannot be widened and would divide by zero.
    if (perUnit[axis] <= 0) continue;
    // A width of 20 at scale 2 with a minimum of 60 pixels wants 30 local units, so 5 are added on
    // each side.
    float want = minSize[axis] / perUnit[axis], have = axis == 0 ? r.width : r.height;
    if (want <= have) continue;
    (axis == 0 ? r.x : r.y) -= (want - have) / 2;
    (axis == 0 ? r.width : r.height) = want;
  }
  return r.Contains(local);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = axis == RectAxis::Horizontal ? 0 : 1;
  Vec2 ps = ParentSize();
  // Solves the size formula in rect() for sizeDelta: size 300 in a parent of 400 with anchors 0 to
  // 1 gives -100.
  sizeDelta[i] = size - ps[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Visit(Fields& f) {
  f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("sizeDelta", sizeDelta);
  Vec2 anchored = anchored_;
  f("anchoredPosition", anchored);
  if (f.reading()) {
    anchored_ = anchored;
    // Makes the next sync place the element at the loaded position instead of reading the
    // transform as a move.
    hasWritten_ = false;
  }
}

AMPERE_COMPONENT(RectTransform);
AMPERE_COMPONENT(RectMask2D);

}  // namespace ampere
