/*
 * Holds an image's sprite and fill settings and turns the fill into triangles. The fill amount is
 * clamped where it is set, loaded and used, because the field is public and can be written
 * directly. The triangles are in a unit square, independent of the element's real size.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/serialize/fields.h"

namespace ampere {

template <>
struct EnumNames<FillMethod> {
  static constexpr std::pair<const char*, FillMethod> values[] = {{"Horizontal", FillMethod::Horizontal},
                                                                  {"Vertical", FillMethod::Vertical},
                                                                  {"Radial360", FillMethod::Radial360}};
};
template <>
struct EnumNames<FillOrigin> {
  static constexpr std::pair<const char*, FillOrigin> values[] = {{"Left", FillOrigin::Left},
                                                                  {"Right", FillOrigin::Right},
                                                                  {"Bottom", FillOrigin::Bottom},
                                                                  {"Top", FillOrigin::Top}};
};

// A null texture clears the path too, so asset and path stay in step.
void Image::SetSprite(std::shared_ptr<Texture> texture) {
  sprite.asset = std::move(texture);
  sprite.path = sprite.asset ? sprite.asset->name : "";
}

std::vector<Vec2> Image::FilledTriangles() const {
  float a = math::Clamp01(fillAmount);
  std::vector<Vec2> out;
  if (a <= 0) return out;
  auto quad = [&](Vec2 lo, Vec2 hi) {
    const Vec2 corners[6] = {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}};
    for (const Vec2& c : corners) out.push_back(c);
  };
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // An origin from the other axis counts as Left here, and as Bottom in the vertical case.
      if (fillOrigin == FillOrigin::Right)
        quad({1 - a, 0}, {1, 1});
      else
        quad({0, 0}, {a, 1});
      return out;
    case FillMethod::Vertical:
      if (fillOrigin == FillOrigin::Top)
        quad({0, 1 - a}, {1, 1});
      else
        quad({0, 0}, {1, a});
      return out;
    case FillMethod::Radial360: {
      // A fan from the centre, swept from the origin side; the square's edge is the rim.
      float start = fillOrigin == FillOrigin::Bottom  ? -90.f
                    : fillOrigin == FillOrigin::Right ? 0.f
                    : fillOrigin == FillOrigin::Top   ? 90.f
                                                      : 180.f;
      // Angles grow anticlockwise with y up, so a clockwise fill sweeps negative.
      float sweep = 360.f * a * (fillClockwise ? -1.f : 1.f);
      // At most 5 degrees per triangle: a quarter fill sweeps 90 degrees, giving 18 triangles and
      // 54 points.
      int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 5.f)));
      Vec2 c(0.5f, 0.5f);
      auto rim = [&](float deg) {
        Vec2 d(std::cos(deg * math::kDeg2Rad), std::sin(deg * math::kDeg2Rad));
        // Dividing by the larger component pushes the point from the circle out to the square's
        // edge. At 45 degrees both are 0.707, so the offset is (0.5, 0.5) and the point is the
        // corner (1, 1).
        float m = std::max(std::abs(d.x), std::abs(d.y));
        return c + d * (0.5f / m);
      };
      for (int i = 0; i < steps; ++i) {
        float d0 = start + sweep * i / steps, d1 = start + sweep * (i + 1) / steps;
        out.push_back(c);
        out.push_back(rim(d0));
        out.push_back(rim(d1));
      }
      return out;
    }
  }
  return out;
}

void Image::Visit(Fields& f) {
  Graphic::Visit(f);
  f("sprite", sprite)("fillAmount", fillAmount)("fillMethod", fillMethod)("fillOrigin", fillOrigin);
  f("fillClockwise", fillClockwise)("preserveAspect", preserveAspect)("sliceBorder", sliceBorder);
  f("sliceScale", sliceScale);
  if (f.reading()) fillAmount = math::Clamp01(fillAmount);
}

AMPERE_COMPONENT(Image);

}  // namespace ampere
