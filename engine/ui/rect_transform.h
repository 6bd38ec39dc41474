#pragma once
// The layout of an interface element inside its parent: anchors (fractions of the parent's
// rectangle), pivot, size and the pivot's position relative to the anchors. The element's
// transform carries the result, so moving the transform (a tween, a script) moves the element
// and is kept as its new anchored position.
#include "engine/core/behaviour.h"
#include "engine/ui/rect.h"

namespace ampere {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition();
  void SetAnchoredPosition(Vec2 p);
  // The rectangle in the element's own space (relative to its pivot).
  Rect rect() const;
  // Corners in world space: bottom left, top left, top right, bottom right.
  void GetWorldCorners(Vec3 corners[4]);
  Rect worldRect();  // bounds of the world corners
  Rect screenRect() { return worldRect(); }
  // The element holds this screen point; `minSize` (screen pixels) widens a smaller rectangle
  // about its middle, as a control's touch area is.
  bool ContainsScreenPoint(Vec2 screen, Vec2 minSize = {0, 0});
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  Canvas* canvas() const;
  // The parent's rectangle size (the canvas's for a top element), in the parent's units.
  Vec2 ParentSize() const;

  // Writes the anchored position into the transform (after taking over any move made to the
  // transform since the last time). Parents first.
  void Sync();
  // The same for this element alone, when its parents are placed already (layout goes top down).
  void SyncAfterParents();

  void Visit(Fields& f) override;

 protected:
  // Placed as soon as it is live, so wake-ups and starts read laid-out transforms.
  void OnLive() override { Sync(); }

 private:
  Vec2 ParentPivot() const;
  Vec2 AnchorReference() const;  // in the parent's space
  Vec2 anchored_{0, 0};
  Vec2 written_{0, 0};
  bool hasWritten_ = false;
};

// Clips the drawing and hit testing of its children to its rectangle (scrolling lists).
class RectMask2D : public Component {};

}  // namespace ampere
