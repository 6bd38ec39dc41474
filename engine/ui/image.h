#pragma once
// A UI image: a sprite (a texture; plain white when none) tinted by its colour, drawn whole or
// filled in part: horizontally, vertically or radially (clockwise from the top by default).
// A sprite with a slice border is nine-sliced: its corners keep their size (sliceBorder sprite
// pixels times sliceScale, in reference pixels), its edges and middle stretch to the rectangle.
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace ampere {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where the fill starts: Horizontal Left/Right, Vertical Bottom/Top, Radial360 Bottom, Right,
// Top or Left.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
 public:
  float fillAmount = 1;  // 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  bool preserveAspect = false;
  AssetRef<Texture> sprite;
  Vec4 sliceBorder{0, 0, 0, 0};  // left, bottom, right, top, in sprite pixels
  float sliceScale = 1;

  bool sliced() const {
    return sprite && (sliceBorder.x > 0 || sliceBorder.y > 0 || sliceBorder.z > 0 || sliceBorder.w > 0);
  }

  void SetFillAmount(float amount) { fillAmount = math::Clamp01(amount); }
  static void Describe(TypeBuilder<Image>& type) { type.Op("SetFillAmount", &Image::SetFillAmount); }
  void SetSprite(std::shared_ptr<Texture> texture);
  // The filled part as triangles in the element's normalised rectangle (0..1 on both axes),
  // three points per triangle; what the renderer draws and what tests check.
  std::vector<Vec2> FilledTriangles() const;
  void Visit(Fields& f) override;
};

}  // namespace ampere
