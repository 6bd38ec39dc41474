#pragma once
// A canvas: the root of an interface drawn over the scene. Its layout is scaled from a
// reference resolution (1080 x 1920, portrait) to the screen; positions below a canvas are in
// screen pixels in the world (origin bottom left), so an element's world rectangle is also its
// screen rectangle.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/rect.h"

namespace ampere {

class World;

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // higher draws later (on top)
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0: scale by width, 1: by height, between: blend

  float scaleFactor() const;
  Vec2 size() const;  // the canvas in reference units: screen / scaleFactor
  int screenWidth() const;
  int screenHeight() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Places the root canvas over the screen (position, scale); called before layout and drawing.
  void Apply();

  void Visit(Fields& f) override;

  // The live root canvases of a world, lowest sorting order first (then in creation order).
  static std::vector<Canvas*> RootsOf(const World& world);

 protected:
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override { OnNotLive(); }
};

}  // namespace ampere
