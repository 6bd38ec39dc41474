/*
 * Scrolls by changing the content's anchored position. Every measurement brings the content's
 * corners into the view's local space and compares the two rectangles there, so no scroll offset
 * is stored and moves made elsewhere are picked up. Drags are limited by Clamp afterwards, while
 * the normalised positions are computed from the same rectangles and the range between them.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/serialize/fields.h"
#include "engine/ui/canvas.h"

namespace ampere {

namespace {
float Along(const Rect& r, int axis, bool max) { return max ? r.max()[axis] : r.min()[axis]; }
}  // namespace

// The content's rectangle in the view's space.
static Rect ContentInView(RectTransform& view, RectTransform& content) {
  Vec3 c[4];
  // Comes before reading the view's transform: this call syncs the content's ancestors, and the
  // view may be one of them.
  content.GetWorldCorners(c);
  Mat4 inv = glm::inverse(view.transform().localToWorld());
  Vec2 lo(1e30f), hi(-1e30f);
  for (auto& p : c) {
    Vec2 q(inv * Vec4(p, 1));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The content's excess over the view: 300 high in a view of 100 gives 200. Zero when the content
// fits or either rectangle is missing.
float ScrollRect::Range(int axis) {
  RectTransform* view = object().GetComponent<RectTransform>();
  RectTransform* c = content.get();
  if (!view || !c) return 0;
  return std::max(0.0f, ContentInView(*view, *c).size()[axis] - view->rect().size()[axis]);
}

void ScrollRect::Clamp() {
  RectTransform* view = object().GetComponent<RectTransform>();
  RectTransform* c = content.get();
  if (!clamped || !view || !c) return;
  Rect v = view->rect();
  Vec2 shift(0);
  // Both axes are limited, whatever horizontal and vertical say; those flags only filter the drag.
  for (int axis = 0; axis < 2; ++axis) {
    Rect r = ContentInView(*view, *c);
    if (r.size()[axis] <= v.size()[axis]) {
      // Smaller than the view: keep it at the top (left) edge.
      shift[axis] =
          axis == 1 ? Along(v, 1, true) - Along(r, 1, true) : Along(v, 0, false) - Along(r, 0, false);
    } else if (Along(r, axis, false) > Along(v, axis, false)) {
      // Content larger than the view must cover it. With the view at 0 to 100 and the content at
      // 10 to 210, a gap of 10 shows at the low end, so the shift is -10.
      shift[axis] = Along(v, axis, false) - Along(r, axis, false);
    } else if (Along(r, axis, true) < Along(v, axis, true)) {
      shift[axis] = Along(v, axis, true) - Along(r, axis, true);
    }
  }
  if (shift != Vec2(0)) c->SetAnchoredPosition(c->anchoredPosition() + shift);
}

void ScrollRect::ScrollBy(Vec2 screenDelta) {
  RectTransform* c = content.get();
  if (!c) return;
  Canvas* canvas = c->canvas();
  float s = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
  // Screen pixels to canvas units: a drag of 30 pixels at scale factor 2 moves the content by 15.
  Vec2 d = screenDelta / s;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  c->SetAnchoredPosition(c->anchoredPosition() + d);
  Clamp();
}

float ScrollRect::verticalNormalizedPosition() {
  RectTransform* view = object().GetComponent<RectTransform>();
  RectTransform* c = content.get();
  float range = Range(1);
  // With nothing to scroll the answer is the top, where Clamp keeps small content; the horizontal
  // version answers 0, the left, for the same reason.
  if (!view || !c || range <= 0) return 1;
  Rect r = ContentInView(*view, *c);
  // How far the content's bottom lies below the view's, as a share of the range: 50 below with a
  // range of 200 gives 0.25.
  return math::Clamp01((view->rect().min().y - r.min().y) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
  RectTransform* c = content.get();
  if (!c) return;
  float now = verticalNormalizedPosition();
  // Raising the position lowers the content: from 0.25 to 0.75 with a range of 200 moves it by
  // -100. Clamp is not called here, so t should be within 0 to 1.
  c->SetAnchoredPosition(c->anchoredPosition() + Vec2(0, (now - t) * Range(1)));
}

float ScrollRect::horizontalNormalizedPosition() {
  RectTransform* view = object().GetComponent<RectTransform>();
  RectTransform* c = content.get();
  float range = Range(0);
  if (!view || !c || range <= 0) return 0;
  Rect r = ContentInView(*view, *c);
  return math::Clamp01((view->rect().min().x - r.min().x) / range);
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
  RectTransform* c = content.get();
  if (!c) return;
  float now = horizontalNormalizedPosition();
  // Works as on the vertical axis: a larger t moves the content left and brings its right part
  // into view.
  c->SetAnchoredPosition(c->anchoredPosition() + Vec2((now - t) * Range(0), 0));
}

void ScrollRect::Visit(Fields& f) {
  f("content", content)("horizontal", horizontal)("vertical", vertical)("clamped", clamped);
}

AMPERE_COMPONENT(ScrollRect);

}  // namespace ampere
