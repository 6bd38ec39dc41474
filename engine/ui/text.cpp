#include "engine/ui/text.h"

#include "engine/serialize/fields.h"
#include "engine/ui/rect_transform.h"

namespace ampere {

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::pair<const char*, TextAlignment> values[] = {
      {"UpperLeft", TextAlignment::UpperLeft},     {"UpperCenter", TextAlignment::UpperCenter},
      {"UpperRight", TextAlignment::UpperRight},   {"MiddleLeft", TextAlignment::MiddleLeft},
      {"Center", TextAlignment::Center},           {"MiddleCenter", TextAlignment::Center},
      {"MiddleRight", TextAlignment::MiddleRight}, {"LowerLeft", TextAlignment::LowerLeft},
      {"LowerCenter", TextAlignment::LowerCenter}, {"LowerRight", TextAlignment::LowerRight}};
};

const Font& Text::fontOrDefault() const { return font ? *font.asset : *Font::Default(); }

std::vector<GlyphQuad> Text::LayoutQuads(float* usedSize) const {
  Rect box = rectTransform() ? rectTransform()->rect() : Rect{-50, -50, 100, 100};
  const Font& f = fontOrDefault();
  TextLayoutOptions o;
  o.fontSize = fontSize;
  o.lineSpacing = lineSpacing;
  o.wrap = wrap;
  o.alignment = static_cast<int>(alignment);
  if (bestFit) {
    while (o.fontSize > minSize) {
      Vec2 need = f.Layout(text, box, o, nullptr);
      if (need.x <= box.width + 0.5f && need.y <= box.height + 0.5f) break;
      o.fontSize = std::max(minSize, o.fontSize - 2);
    }
  }
  std::vector<GlyphQuad> quads;
  f.Layout(text, box, o, &quads);
  if (usedSize) *usedSize = o.fontSize;
  return quads;
}

void Text::Visit(Fields& f) {
  Graphic::Visit(f);
  f("text", text)("fontSize", fontSize)("alignment", alignment)("font", font)("lineSpacing", lineSpacing);
  f("wrap", wrap)("bestFit", bestFit)("minSize", minSize);
}

AMPERE_COMPONENT(Text);

}  // namespace ampere
