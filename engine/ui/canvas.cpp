/*
 * Fits each root canvas to the screen and gives the rest of the interface its list of canvases. A
 * canvas enters the world's RenderLists when it goes live and leaves it when it stops; RootsOf
 * filters and sorts that list. Apply derives position and scale from the screen size, and nested
 * canvases defer to the outermost one for their scale.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_lists.h"
#include "engine/serialize/fields.h"
#include "engine/ui/rect_transform.h"

namespace ampere {

void Canvas::OnLive() {
  if (auto* lists = RenderLists::Of(*this)) lists->canvases.Add(this);
}

void Canvas::OnNotLive() {
  if (auto* lists = RenderLists::Of(*this)) lists->canvases.Remove(this);
}

std::vector<Canvas*> Canvas::RootsOf(const World& world) {
  std::vector<Canvas*> roots;
  auto* lists = world.GetSystem<RenderLists>();
  if (!lists) return roots;
  for (Canvas* c : lists->canvases.items())
    if (c->isRootCanvas() && !c->object().destroying()) roots.push_back(c);
  // Equal sorting orders fall back to sequence(), so overlapping canvases keep a fixed order from
  // frame to frame.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->sequence() < b->sequence();
  });
  return roots;
}

int Canvas::screenWidth() const {
  World* w = object().world() ? object().world() : World::current();
  return w ? Input::Of(*w).screenWidth() : 1080;
}

int Canvas::screenHeight() const {
  World* w = object().world() ? object().world() : World::current();
  return w ? Input::Of(*w).screenHeight() : 1920;
}

float Canvas::scaleFactor() const {
  // A nested canvas takes its root's factor, so its own referenceResolution and matchWidthOrHeight
  // have no effect on it.
  if (!isRootCanvas()) {
    Transform* p = transform().parent();
    Canvas* root = p ? p->object().GetComponentInParent<Canvas>() : nullptr;
    return root ? root->rootCanvas()->scaleFactor() : 1.0f;
  }
  float w = static_cast<float>(screenWidth()), h = static_cast<float>(screenHeight());
  // The logarithms below need positive ratios; a zero or negative size yields a neutral scale of
  // 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  // Blending the logarithms makes halving and doubling cancel out: a 540 x 3840 screen against
  // 1080 x 1920 gives -1 and 1, so a match of 0.5 yields scale 1, where a plain average of 0.5 and
  // 2 would yield 1.25.
  return std::exp2(math::Lerp(lw, lh, math::Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(screenWidth()) / s, static_cast<float>(screenHeight()) / s};
}

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->object().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Climbs to the top without stopping, so the last canvas found is the outermost.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->object().GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::Apply() {
  if (!isRootCanvas()) return;
  float s = scaleFactor();
  Vec3 centre(static_cast<float>(screenWidth()) * 0.5f, static_cast<float>(screenHeight()) * 0.5f, 0);
  Transform& t = transform();
  if (t.position() != centre) t.SetPosition(centre);
  if (t.rotation() != Quat(1, 0, 0, 0)) t.SetRotation(Quat(1, 0, 0, 0));
  // A root canvas may hang under a scene object (a gate's label): its world scale is the screen's.
  Vec3 scale(s, s, s);
  if (Transform* p = t.parent()) {
    Vec3 ps = p->lossyScale();
    // Dividing cancels the parent's scale: a factor of 2 under a parent scaled by 4 gives a local
    // scale of 0.5. A zero on any axis would divide by zero, so the factor is then used undivided.
    if (ps.x != 0 && ps.y != 0 && ps.z != 0) scale /= ps;
  }
  if (t.localScale() != scale) t.SetLocalScale(scale);
  if (auto* rt = object().GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size();
  }
}

void Canvas::Visit(Fields& f) {
  f("sortingOrder", sortingOrder)("referenceResolution", referenceResolution)("matchWidthOrHeight",
                                                                              matchWidthOrHeight);
}

AMPERE_COMPONENT(Canvas);

}  // namespace ampere
